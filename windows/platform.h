#pragma once

// The one header a file of the Windows program includes for the system's
// interfaces. The core and forms/ never include <windows.h>.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
