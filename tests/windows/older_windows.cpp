// Stands in for windows/system_functions.cpp in a build of the program as it
// runs on Windows before 10 1607: none of the newer functions is there, so
// every fallback to the system's density runs.

#include "system_functions.h"

namespace win {

FARPROC NewerUser32Function(const char*)
{
    return nullptr;
}

} // namespace win
