#pragma once

#include "platform.h"

namespace win {

// A function of user32.dll that only newer versions of Windows have, looked
// up when the program runs, so that the program starts where it is missing
// too; null there. Each caller has a fallback for older Windows.
FARPROC NewerUser32Function(const char* name);

// The same, as a pointer of the function's own type.
template <class Function> Function NewerUser32(const char* name)
{
    // Through the generic function pointer type, which any function pointer
    // may be converted from and to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(NewerUser32Function(name)));
}

} // namespace win
