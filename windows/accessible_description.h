#pragma once

#include "platform.h"

#include <string_view>

namespace win {

// What a screen reader reads of a window beyond what the system tells of it:
// its description, and where the system's own would not do, its name and
// role. The window answers the accessibility request for its client area
// (WM_GETOBJECT) with the system's standard object for it, which keeps every
// other property, but with these. A change of the name or the description is
// announced to screen readers with the matching system event.
//
// Texts are display texts, whose line break is '\r'; a screen reader gets
// the system's own line break, "\r\n", as a STATIC's window text has it.

// The description; an empty text gives back the standard one.
void SetAccessibleDescription(HWND window, std::string_view text);

// The name, in place of the one the system takes from the window text.
void SetAccessibleName(HWND window, std::string_view text);

// The role (ROLE_SYSTEM_…), in place of the one the system gives.
void SetAccessibleRole(HWND window, long role);

} // namespace win
