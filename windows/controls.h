#pragma once

#include "platform.h"

#include <string_view>

namespace win {

// A standard BUTTON control (push button, radio button or group box) with
// its caption; placed later, once the window's density is known.
HWND CreateButtonControl(HWND parent, int id, std::string_view caption, DWORD style);

// Moves `controls` in the z-order, which is also the order Tab follows, so
// that they come in this order right after `after`.
void ChainTabOrder(HWND after, std::initializer_list<HWND> controls);

// Gives every child of `window` this font.
void SetChildFonts(HWND window, HFONT font);

} // namespace win
