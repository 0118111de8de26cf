#pragma once

// What the program answers at the command line before its window toolkit
// starts: --help and --version, a wrong option, and a start without a
// graphical session. Toolkit-free, so that all of it happens before the
// application object exists (which would abort without a display).

#include <optional>

namespace command_line {

// Reads the options in GNU style (long options, unique abbreviations, "--"
// ends them). --help prints the usage and --version the name and version to
// standard output, and yield 0 (1 if that output could not be written); an
// unknown option or any operand prints the usage to standard error and
// yields 2. Nothing is printed and nothing is returned when the program is
// to start.
std::optional<int> AnswerOptions(int argc, char** argv);

// Where the toolkit could only reach an X server or a Wayland compositor and
// the environment names neither (DISPLAY, WAYLAND_DISPLAY, or the platform in
// QT_QPA_PLATFORM), prints one line to standard error saying which variable
// is missing and yields 1. A platform that needs no display (offscreen, say)
// is left to the toolkit.
std::optional<int> RefuseWithoutDisplay();

} // namespace command_line
