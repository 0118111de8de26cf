#pragma once

// The program in the page: at start it takes over the main window that the
// page painted before the module loaded, and closes it
// when the user presses "Выход". A tab that a script may close is closed;
// otherwise the window leaves the page with every answer it held, and the
// page offers to open the program again at its introduction.

namespace web {

void StartProgram();

} // namespace web
