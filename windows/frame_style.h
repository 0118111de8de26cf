#pragma once

#include "forms/layout.h"
#include "platform.h"

namespace win {

// The window style of a top-level window with the given frame. Windows
// gives a window with a system menu its close box as well.
constexpr DWORD FrameStyle(const forms::Frame& frame)
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION;
    if (frame.systemMenu)
        style |= WS_SYSMENU;
    if (frame.sizeable)
        style |= WS_THICKFRAME;
    if (frame.minimise)
        style |= WS_MINIMIZEBOX;
    if (frame.maximise)
        style |= WS_MAXIMIZEBOX;
    return style;
}

} // namespace win
