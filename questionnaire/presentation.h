#pragma once

#include <string_view>

// The only way the test flow acts on the window: a handful of presentation
// operations on named controls. The main window implements it; tests record it.
namespace questionnaire {

enum class Control {
    Label1,      // introduction and instruction text
    Label3,      // the prompt "Вы:"
    Label4,      // the statement, later the result
    Label6,      // the question number
    RadioGroup1, // the answer group "да" / "нет"
    Button1,     // the advance button
};

class Presentation {
public:
    virtual ~Presentation() = default;

    virtual void SetText(Control control, std::string_view text) = 0;
    virtual void SetVisible(Control control, bool visible) = 0;
    virtual void SetEnabled(Control control, bool enabled) = 0;
    // What a screen reader says of a control beyond its name and state, as
    // the focus comes to it or while it holds the focus: a display text that
    // is never shown, empty for nothing. The answer group carries the
    // statement it answers; the advance button the text it leads on from,
    // or why it cannot be pressed yet.
    virtual void SetDescription(Control control, std::string_view description) = 0;
    // Leaves neither answer selected; this is no choice by the user.
    virtual void ClearAnswer() = 0;
    // Opens a modal notice and returns at once. The window reports the user's
    // dismissal to the flow (TestFlow::NoticeDismissed); until then the flow
    // makes no other operation, so what was on show stays behind the notice.
    virtual void ShowNotice(std::string_view text) = 0;
    // Puts the keyboard focus on Button1, or for RadioGroup1 on its selected
    // option, else its first. Hiding or disabling the control that holds the
    // focus must not pass it on to another control (least of all "Выход"):
    // the flow places it again at the end of every press.
    virtual void SetFocus(Control control) = 0;
};

} // namespace questionnaire
