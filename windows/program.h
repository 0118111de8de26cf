#pragma once

// The program's start-up, shared by its entry (main.cpp) and the benchmark's
// probed build: COM and the common controls, the main window shown, then the
// message loop until the main window closes. Returns the exit code.

class TForm1;

namespace program {

// `shown`, when given, is called once right after the main window has been
// shown and updated, before the message loop starts.
int Run(void (*shown)(TForm1& Form1) = nullptr);

} // namespace program
