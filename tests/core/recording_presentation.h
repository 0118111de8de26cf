#pragma once

// A stand-in for the main window: it records every presentation operation in
// order and keeps what the screen would show, the keyboard focus and the
// notice among it, and `User` acts on it the way a person at the window can
// (only on controls that are shown and enabled, and while a notice is open
// only on the notice).

#include "forms/form1.h"
#include "questionnaire/presentation.h"
#include "questionnaire/test_flow.h"

#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace questionnaire_test {

using questionnaire::Control;

inline const char* ControlName(Control control)
{
    switch (control) {
    case Control::Label1: return "Label1";
    case Control::Label3: return "Label3";
    case Control::Label4: return "Label4";
    case Control::Label6: return "Label6";
    case Control::RadioGroup1: return "RadioGroup1";
    case Control::Button1: return "Button1";
    }
    return "?";
}

struct Call {
    enum Kind { SetText, SetVisible, SetEnabled, SetDescription, ClearAnswer, ShowNotice, SetFocus };
    Kind kind;
    Control control = Control::Label1; // unused for ClearAnswer and ShowNotice
    std::string text;                  // SetText, SetDescription and ShowNotice
    bool flag = false;                 // SetVisible and SetEnabled

    bool operator==(const Call&) const = default;
};

inline Call Text(Control control, std::string_view text)
{
    return {Call::SetText, control, std::string(text), false};
}
inline Call Show(Control control)
{
    return {Call::SetVisible, control, {}, true};
}
inline Call Hide(Control control)
{
    return {Call::SetVisible, control, {}, false};
}
inline Call Enable(Control control)
{
    return {Call::SetEnabled, control, {}, true};
}
inline Call Disable(Control control)
{
    return {Call::SetEnabled, control, {}, false};
}
inline Call Describe(Control control, std::string_view description)
{
    return {Call::SetDescription, control, std::string(description), false};
}
inline Call Clear()
{
    return {Call::ClearAnswer, Control::Label1, {}, false};
}
inline Call Notice(std::string_view text)
{
    return {Call::ShowNotice, Control::Label1, std::string(text), false};
}
inline Call Focus(Control control)
{
    return {Call::SetFocus, control, {}, false};
}

inline std::ostream& operator<<(std::ostream& out, const Call& call)
{
    switch (call.kind) {
    case Call::SetText: return out << "SetText(" << ControlName(call.control) << ", \"" << call.text << "\")";
    case Call::SetVisible: return out << (call.flag ? "Show(" : "Hide(") << ControlName(call.control) << ")";
    case Call::SetEnabled: return out << (call.flag ? "Enable(" : "Disable(") << ControlName(call.control) << ")";
    case Call::SetDescription:
        return out << "SetDescription(" << ControlName(call.control) << ", \"" << call.text << "\")";
    case Call::ClearAnswer: return out << "ClearAnswer()";
    case Call::ShowNotice: return out << "ShowNotice(\"" << call.text << "\")";
    case Call::SetFocus: return out << "SetFocus(" << ControlName(call.control) << ")";
    }
    return out;
}

struct ControlState {
    std::string text;
    bool visible = true;
    bool enabled = true;
    std::string description; // what a screen reader says of it beyond its name

    bool operator==(const ControlState&) const = default;
};

struct Screen {
    std::map<Control, ControlState> controls;
    std::optional<int> selectedAnswer;
    std::optional<Control> focus;      // none while no control of the window holds it
    std::optional<std::string> notice; // the notice's text, from its opening to its dismissal

    const ControlState& operator[](Control control) const { return controls.at(control); }
    bool operator==(const Screen&) const = default;
};

class RecordingPresentation : public questionnaire::Presentation {
public:
    // The window as its controls are created from its description, before
    // FormActivate: every control shown and enabled, Label1 still empty.
    RecordingPresentation()
    {
        namespace layout = forms::form1;
        screen.controls[Control::Label1] = {"", true, true, ""};
        screen.controls[Control::Label3] = {std::string(layout::Label3Text), true, true, ""};
        screen.controls[Control::Label4] = {"", true, true, ""};
        screen.controls[Control::Label6] = {"", true, true, ""};
        screen.controls[Control::RadioGroup1] = {"", true, true, ""};
        screen.controls[Control::Button1] = {std::string(layout::Button1.caption), true, true, ""};
    }

    void SetText(Control control, std::string_view text) override
    {
        Record(Text(control, text));
        screen.controls.at(control).text = text;
    }
    // A control that is hidden or disabled lets go of the focus and hands it
    // to no other control, as every front end must.
    void SetVisible(Control control, bool visible) override
    {
        Record({Call::SetVisible, control, {}, visible});
        screen.controls.at(control).visible = visible;
        if (!visible && screen.focus == control) {
            screen.focus.reset();
        }
    }
    void SetEnabled(Control control, bool enabled) override
    {
        Record({Call::SetEnabled, control, {}, enabled});
        screen.controls.at(control).enabled = enabled;
        if (!enabled && screen.focus == control) {
            screen.focus.reset();
        }
    }
    void SetDescription(Control control, std::string_view description) override
    {
        Record(Describe(control, description));
        screen.controls.at(control).description = description;
    }
    void ClearAnswer() override
    {
        Record(Clear());
        screen.selectedAnswer.reset();
    }
    // Opens the notice and returns at once; the notice stays on show until
    // `User::DismissNotice`.
    void ShowNotice(std::string_view text) override
    {
        Record(Notice(text));
        screen.notice = std::string(text);
        noticeTexts.emplace_back(text);
    }
    // No toolkit can focus a control that is hidden or disabled.
    void SetFocus(Control control) override
    {
        Record(Focus(control));
        const ControlState& target = screen.controls.at(control);
        if (!target.visible || !target.enabled) {
            throw std::logic_error(std::string("focus put on ") + ControlName(control) + ", which cannot take it");
        }
        screen.focus = control;
    }

    // Hands over the calls recorded so far and starts a fresh record.
    std::vector<Call> TakeCalls()
    {
        std::vector<Call> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<Call> calls;
    Screen screen;
    std::vector<std::string> noticeTexts; // every notice opened, in order

private:
    // While the notice awaits its dismissal the flow must leave the window
    // as it is: the last statement stays on show behind the notice, and
    // nothing of the fresh pass shows before the dismissal.
    void Record(const Call& call)
    {
        if (screen.notice) {
            std::ostringstream message;
            message << call << " while the notice is open";
            throw std::logic_error(message.str());
        }
        calls.push_back(call);
    }
};

// The person at the window.
class User {
public:
    User(questionnaire::TestFlow& flow, RecordingPresentation& view) : flow_(flow), view_(view) {}

    // Presses the advance button, which takes the focus as a click does.
    void Press()
    {
        const ControlState& button = view_.screen[Control::Button1];
        if (!button.visible || !button.enabled || view_.screen.notice) {
            throw std::logic_error("Button1 pressed while it cannot be reached");
        }
        view_.screen.focus = Control::Button1;
        flow_.Button1Click();
    }

    // Clicks an option, which selects it and takes the focus; the window
    // passes on every click, the one on the option already selected too.
    void Choose(int index)
    {
        const ControlState& group = view_.screen[Control::RadioGroup1];
        if (!group.visible || !group.enabled || view_.screen.notice) {
            throw std::logic_error("RadioGroup1 chosen while it cannot be reached");
        }
        view_.screen.selectedAnswer = index;
        view_.screen.focus = Control::RadioGroup1;
        flow_.RadioGroup1Click(index);
    }

    void AnswerAndPress(bool yes)
    {
        Choose(yes ? questionnaire::YesIndex : questionnaire::NoIndex);
        Press();
    }

    // Presses the notice's button: the notice closes, and the window reports
    // the dismissal to the flow.
    void DismissNotice()
    {
        if (!view_.screen.notice) {
            throw std::logic_error("a notice dismissed while none is open");
        }
        view_.screen.notice.reset();
        flow_.NoticeDismissed();
    }

private:
    questionnaire::TestFlow& flow_;
    RecordingPresentation& view_;
};

} // namespace questionnaire_test
