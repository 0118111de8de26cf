#pragma once

#include "forms/layout.h"
#include "platform.h"

namespace win {

// Figures of the layout are given at forms::design::DotsPerInch; these turn
// them into pixels at the window's density. Windows before 10 1607 know only
// the system's density, which every window there is drawn at.
UINT DpiOf(HWND window);
int Scale(int figure, UINT dpi);
RECT Scale(const forms::Rect& rect, UINT dpi);

// Moves and sizes a child to a layout rectangle at the given density.
void Place(HWND control, const forms::Rect& rect, UINT dpi);

// After a move to a monitor of another density: the place and size Windows
// suggests in WM_DPICHANGED's lParam.
void MoveToSuggestedRect(HWND window, LPARAM suggested);

// The outer size of a window whose client area is `client` at this density,
// for a window of these styles.
SIZE OuterSize(forms::Size client, DWORD style, DWORD exStyle, UINT dpi);

// The system's fonts and metrics of window parts at this density (at the
// system's density on Windows before 10 1607); false where there are none.
bool NonClientMetrics(NONCLIENTMETRICSW& metrics, UINT dpi);

} // namespace win
