/*
 * Creates button controls and sets the tab order and font of a window's children.
 */
#include "controls.h"

#include "text.h"

namespace win {

HWND CreateButtonControl(HWND parent, int id, std::string_view caption, DWORD style)
{
    // For a child window the menu parameter carries the control's identifier.
    return CreateWindowExW(0, L"BUTTON", Widen(caption).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void ChainTabOrder(HWND after, std::initializer_list<HWND> controls)
{
    for (HWND control : controls) {
        SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Each control becomes the anchor for the next, which keeps the list's order.
        after = control;
    }
}

void SetChildFonts(HWND window, HFONT font)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

} // namespace win
