#pragma once

// The program's start-up, shared by its entry (main.cpp) and by whatever else
// runs the same program around its main window (the start-up benchmark): the
// application object under the program's title, icon and menu entry, the
// main window shown, and the event loop until that window closes.

#include <functional>

class TForm1;

namespace program {

// Runs the program and returns its exit code. The command line is answered
// first (command_line.h): --help, --version, a wrong option and a start
// without a display end the program before any window. `shown`, if given, is called
// once the main window has been shown, before the event loop starts.
int Run(int& argc, char** argv, const std::function<void(TForm1&)>& shown = {});

} // namespace program
