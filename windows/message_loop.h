#pragma once

namespace win {

// Runs the thread's messages until `done` becomes true, or until WM_QUIT
// (which is posted again for the loop outside); returns the exit code
// WM_QUIT carried, or 0 when `done` ended the loop.
//
// The keyboard of the program's windows: Tab, Shift+Tab and the arrows
// through the dialog manager; Enter presses the focused push button (there
// is no default button); Escape is sent to the window as IDCANCEL.
int RunMessages(const bool& done);

} // namespace win
