/*
 * Converts layout figures to pixels and asks Windows for sizes that depend on the density.
 * Functions that older Windows lacks are looked up at run time through NewerUser32; where one is
 * absent, an older call working at the system's density takes its place.
 */
#include "dpi.h"

#include "forms/design.h"
#include "system_functions.h"

namespace win {
namespace {

// Windows 10 1607 and later.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// Before them, every window is drawn at the system's density.
UINT SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    // At the design density, scaling leaves the layout's figures as they are.
    return dpi > 0 ? static_cast<UINT>(dpi) : static_cast<UINT>(forms::design::DotsPerInch);
}

} // namespace

UINT DpiOf(HWND window)
{
    const auto getDpiForWindow = NewerUser32<GetDpiForWindowFunction>("GetDpiForWindow");
    if (!getDpiForWindow)
        return SystemDpi();
    const UINT dpi = getDpiForWindow(window);
    // GetDpiForWindow gives 0 for an invalid window.
    return dpi != 0 ? dpi : static_cast<UINT>(forms::design::DotsPerInch);
}

int Scale(int figure, UINT dpi)
{
    // MulDiv rounds to the nearest whole number: at one and a half times the design density, 5
    // becomes 8.
    return MulDiv(figure, static_cast<int>(dpi), forms::design::DotsPerInch);
}

RECT Scale(const forms::Rect& rect, UINT dpi)
{
    const int left = Scale(rect.left, dpi);
    const int top = Scale(rect.top, dpi);
    // The width is scaled by itself, so equal controls stay equal wherever they stand. At one and
    // a half times, left 1 and width 1 give 2 to 4, not 2 to 3.
    return {left, top, left + Scale(rect.width, dpi), top + Scale(rect.height, dpi)};
}

void Place(HWND control, const forms::Rect& rect, UINT dpi)
{
    const RECT r = Scale(rect, dpi);
    SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE OuterSize(forms::Size client, DWORD style, DWORD exStyle, UINT dpi)
{
    const auto adjustForDpi = NewerUser32<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT r{0, 0, Scale(client.width, dpi), Scale(client.height, dpi)};
    if (adjustForDpi)
        adjustForDpi(&r, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    // The adjustment moves left and top below zero, so the size is the difference of the edges.
    return {r.right - r.left, r.bottom - r.top};
}

bool NonClientMetrics(NONCLIENTMETRICSW& metrics, UINT dpi)
{
    const auto forDpi = NewerUser32<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    // Windows checks the structure's size, so it is set before either call.
    metrics.cbSize = sizeof metrics;
    if (forDpi)
        return forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) != FALSE;
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE;
}

void MoveToSuggestedRect(HWND window, LPARAM suggested)
{
    const RECT& rect = *reinterpret_cast<const RECT*>(suggested);
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace win
