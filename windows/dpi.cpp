#include "dpi.h"

#include "forms/design.h"

namespace win {

UINT DpiOf(HWND window)
{
    const UINT dpi = GetDpiForWindow(window);
    return dpi != 0 ? dpi : static_cast<UINT>(forms::design::DotsPerInch);
}

int Scale(int figure, UINT dpi)
{
    return MulDiv(figure, static_cast<int>(dpi), forms::design::DotsPerInch);
}

RECT Scale(const forms::Rect& rect, UINT dpi)
{
    const int left = Scale(rect.left, dpi);
    const int top = Scale(rect.top, dpi);
    return {left, top, left + Scale(rect.width, dpi), top + Scale(rect.height, dpi)};
}

void Place(HWND control, const forms::Rect& rect, UINT dpi)
{
    const RECT r = Scale(rect, dpi);
    SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE OuterSize(forms::Size client, DWORD style, DWORD exStyle, UINT dpi)
{
    RECT r{0, 0, Scale(client.width, dpi), Scale(client.height, dpi)};
    AdjustWindowRectExForDpi(&r, style, FALSE, exStyle, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

void MoveToSuggestedRect(HWND window, LPARAM suggested)
{
    const RECT& rect = *reinterpret_cast<const RECT*>(suggested);
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace win
