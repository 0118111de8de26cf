#include "paint_probe.h"

#include <psapi.h>

#include <cstdio>

namespace paint_probe {
namespace {

HWND watched = nullptr;

unsigned long long Ticks(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

BOOL CALLBACK NoteUnpainted(HWND child, LPARAM unpainted)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(unpainted) = true;
        return FALSE;
    }
    return TRUE;
}

// Whether the window and every visible child have no area left to paint.
bool Painted(HWND window)
{
    if (GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool unpainted = false;
    EnumChildWindows(window, NoteUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

void Report()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    const unsigned long long userUs = Ticks(user) / 10;
    const unsigned long long sysUs = Ticks(kernel) / 10;
    char line[256];
    const int length = std::snprintf(line, sizeof line,
                                     "first-paint created_ft=%llu painted_ft=%llu cpu_us=%llu user_us=%llu "
                                     "sys_us=%llu peak_ws_kib=%llu\n",
                                     Ticks(created), Ticks(now), userUs + sysUs, userUs, sysUs,
                                     static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
    DWORD written = 0;
    if (length > 0)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
}

// A timer's message is handed out only once no window of the thread has
// anything left to paint (the queue gives paint before timers), so the
// first one after the window was shown comes right after its first paint.
// The update regions are looked at anyway, in case a control invalidated
// itself again in between.
void CALLBACK Check(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    if (!Painted(watched)) {
        SetTimer(nullptr, 0, USER_TIMER_MINIMUM, Check);
        return;
    }
    // Drawing still batched by GDI goes out before the time is taken.
    GdiFlush();
    Report();
    PostMessageW(watched, WM_CLOSE, 0, 0);
}

} // namespace

void ExitAfterFirstPaint(HWND window)
{
    watched = window;
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, Check);
}

} // namespace paint_probe
