#pragma once

// The first-paint probe of the Windows start-up benchmark, built into the
// benchmark's executables only. Called once right after the main window has
// been shown, it waits until the window and every visible child have been
// painted, then writes one line to standard output and closes the window, so
// that the executable ends with exit code 0 through its usual close path:
//
//   first-paint created_ft=<n> painted_ft=<n> cpu_us=<n> user_us=<n>
//               sys_us=<n> peak_ws_kib=<n>
//
// (on one line). The two times are FILETIMEs (100 ns since 1601, UTC): when
// the process was created and when the paint was done; the CPU times and the
// peak working set are the process's up to that moment.

#include <windows.h>

namespace paint_probe {

void ExitAfterFirstPaint(HWND window);

} // namespace paint_probe
