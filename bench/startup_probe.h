#pragma once

// A probe for measuring start-up from outside, built into the benchmark's
// binaries only. A binary looks at one environment variable once, at the top
// of main(); without it nothing else of this file runs. With
// LIVANDRA_EXIT_AFTER_FIRST_PAINT set, the binary shows its window as usual,
// and as soon as the window and every control visible in it have been painted
// and the result handed to the window system, it prints one line to standard
// output and quits:
//
//   first-paint main_ns=<n> shown_ns=<n> painted_ns=<n> cpu_us=<n> user_us=<n>
//               sys_us=<n> maxrss_kib=<n> minflt=<n>
//
// (on one line). The three times are CLOCK_MONOTONIC in nanoseconds: at the
// top of main(), when the window had been created and shown, and after the
// first complete paint was flushed. cpu_us is user plus system time of all
// threads, maxrss_kib the peak resident size and minflt the page faults
// served without I/O, all of the process up to that moment.

#include <functional>

class QWidget;

namespace startup_probe {

// The environment variable that asks for the probe.
inline constexpr char Variable[] = "LIVANDRA_EXIT_AFTER_FIRST_PAINT";

// Reads the variable; when it is set, also notes the time. Call it first
// thing in main().
bool Requested();

// Calls `done` once `window` and every control then visible in it with a
// non-empty size have received their first paint event, and the painting
// that held them has returned to the event loop (so the backing store has
// been flushed to the window system). Call it after the window is shown.
void WhenPainted(QWidget& window, std::function<void()> done);

// WhenPainted() with the report above and a quit of the application.
void ExitAfterFirstPaint(QWidget& window);

// CLOCK_MONOTONIC in nanoseconds.
long long MonotonicNs();

} // namespace startup_probe
