#pragma once

// Rules of the windows' behaviour that the page carries out itself, each in
// one place, so that each can give way to the shared rule of the same name
// once the core and forms/ state it for every front end.

#include "forms/layout.h"

namespace web {

// The largest size that keeps the picture's proportions and fits the area,
// from its top-left corner: 300 x 225 in 294 x 220 is 293 x 220.
forms::Rect FitPicture(forms::Size picture, forms::Size area);

// Where the focus goes after a press of the advance button, and after the
// notice: the advance button while it can be pressed, otherwise the answer
// group (its checked option, else the first), never "Выход".
enum class FocusTarget { Button1, RadioGroup1 };
constexpr FocusTarget FocusAfterAdvance(bool button1ShownAndEnabled)
{
    return button1ShownAndEnabled ? FocusTarget::Button1 : FocusTarget::RadioGroup1;
}

// A press that comes this soon after the notice opened is the second half
// of a double click on the advance button, not a reading of the notice.
inline constexpr double NoticeDoubleClickMilliseconds = 500.0;
constexpr bool NoticeMayBeDismissed(double millisecondsSinceOpened)
{
    return millisecondsSinceOpened >= NoticeDoubleClickMilliseconds;
}

// Only a newly selected option counts as a choice: the page listens to the
// radio inputs' "change", which a click on the checked option does not fire.
inline constexpr const char* ChoiceEvent = "change";

// Enter and Space both press the focused button: the page's buttons are
// HTML buttons, which do so by themselves; nothing is added to them.

} // namespace web
