#pragma once

#include <string_view>

namespace win {

// The program's notice: a message box with the program's title, the text,
// and one button, OK, which Enter, Escape and the close box all press.
// Task-modal: every window of the program is disabled while it is shown.
// For the double-click time after it opened it takes no mouse click.
// Returns once it has been dismissed.
void ShowNotice(std::string_view utf8);

} // namespace win
