#include "system_functions.h"

namespace win {

FARPROC NewerUser32Function(const char* name)
{
    // user32.dll is loaded in every program that has windows.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? GetProcAddress(user32, name) : nullptr;
}

} // namespace win
