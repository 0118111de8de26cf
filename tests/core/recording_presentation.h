#pragma once

// A stand-in for the main window: it records every presentation operation in
// order and keeps what the screen would show, and `User` acts on it the way a
// person at the window can (only on controls that are shown and enabled).

#include "questionnaire/presentation.h"
#include "questionnaire/test_flow.h"

#include <functional>
#include <map>
#include <optional>
#include <ostream>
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
    enum Kind { SetText, SetVisible, SetEnabled, ClearAnswer, ShowNotice };
    Kind kind;
    Control control = Control::Label1; // unused for ClearAnswer and ShowNotice
    std::string text;                  // SetText and ShowNotice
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
inline Call Clear()
{
    return {Call::ClearAnswer, Control::Label1, {}, false};
}
inline Call Notice(std::string_view text)
{
    return {Call::ShowNotice, Control::Label1, std::string(text), false};
}

inline std::ostream& operator<<(std::ostream& out, const Call& call)
{
    switch (call.kind) {
    case Call::SetText: return out << "SetText(" << ControlName(call.control) << ", \"" << call.text << "\")";
    case Call::SetVisible: return out << (call.flag ? "Show(" : "Hide(") << ControlName(call.control) << ")";
    case Call::SetEnabled: return out << (call.flag ? "Enable(" : "Disable(") << ControlName(call.control) << ")";
    case Call::ClearAnswer: return out << "ClearAnswer()";
    case Call::ShowNotice: return out << "ShowNotice(\"" << call.text << "\")";
    }
    return out;
}

struct ControlState {
    std::string text;
    bool visible = true;
    bool enabled = true;
};

struct Screen {
    std::map<Control, ControlState> controls;
    std::optional<int> selectedAnswer;

    const ControlState& operator[](Control control) const { return controls.at(control); }
};

inline constexpr std::string_view IntroductionText =
    "Тест позволяет определить процентное соотно-\rшение типов темперамента, присущее конкрет-\rному человеку";
inline constexpr std::string_view StartCaption = "Старт";

class RecordingPresentation : public questionnaire::Presentation {
public:
    // The introduction state the window sets up when it is created.
    RecordingPresentation()
    {
        screen.controls[Control::Label1] = {std::string(IntroductionText), true, true};
        screen.controls[Control::Label3] = {"Вы:", false, true};
        screen.controls[Control::Label4] = {"", true, true};
        screen.controls[Control::Label6] = {"", true, true};
        screen.controls[Control::RadioGroup1] = {"", false, false};
        screen.controls[Control::Button1] = {std::string(StartCaption), true, true};
    }

    void SetText(Control control, std::string_view text) override
    {
        calls.push_back(Text(control, text));
        screen.controls.at(control).text = text;
    }
    void SetVisible(Control control, bool visible) override
    {
        calls.push_back({Call::SetVisible, control, {}, visible});
        screen.controls.at(control).visible = visible;
    }
    void SetEnabled(Control control, bool enabled) override
    {
        calls.push_back({Call::SetEnabled, control, {}, enabled});
        screen.controls.at(control).enabled = enabled;
    }
    void ClearAnswer() override
    {
        calls.push_back(Clear());
        screen.selectedAnswer.reset();
    }
    void ShowNotice(std::string_view text) override
    {
        calls.push_back(Notice(text));
        noticeScreens.push_back(screen);
        if (duringNotice) {
            duringNotice();
        }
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
    std::vector<Screen> noticeScreens;  // what was on show behind each notice
    std::function<void()> duringNotice; // runs while a notice is open
};

// The person at the window.
class User {
public:
    User(questionnaire::TestFlow& flow, RecordingPresentation& view) : flow_(flow), view_(view) {}

    void Press()
    {
        const ControlState& button = view_.screen[Control::Button1];
        if (!button.visible || !button.enabled) {
            throw std::logic_error("Button1 pressed while it cannot be reached");
        }
        flow_.Button1Click();
    }

    // Selects an option; selecting the one already selected does nothing.
    void Choose(int index)
    {
        const ControlState& group = view_.screen[Control::RadioGroup1];
        if (!group.visible || !group.enabled) {
            throw std::logic_error("RadioGroup1 chosen while it cannot be reached");
        }
        if (view_.screen.selectedAnswer == index) {
            return;
        }
        view_.screen.selectedAnswer = index;
        flow_.RadioGroup1Click(index);
    }

    void AnswerAndPress(bool yes)
    {
        Choose(yes ? questionnaire::YesIndex : questionnaire::NoIndex);
        Press();
    }

private:
    questionnaire::TestFlow& flow_;
    RecordingPresentation& view_;
};

} // namespace questionnaire_test
