/*
 * Runs a message loop that offers each message first to HandleKey, then to the dialog manager, and
 * dispatches it only if neither took it. Handlers end the loop by setting the flag behind `done`,
 * which is read again before each wait.
 */
#include "message_loop.h"

#include "platform.h"

namespace win {
namespace {

// Radio buttons answer with a different code, so Enter does not press them.
bool IsPushButton(HWND control)
{
    const LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Enter and Escape as this program wants them; false leaves the message to
// the dialog manager.
bool HandleKey(HWND root, const MSG& msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    if (msg.wParam == VK_RETURN) {
        HWND focus = GetFocus();
        if (focus && GetAncestor(focus, GA_ROOT) == root && IsPushButton(focus) && IsWindowEnabled(focus))
            PostMessageW(focus, BM_CLICK, 0, 0);
        // Enter is used up even when nothing was pressed, so the dialog manager cannot turn it
        // into IDOK.
        return true;
    }
    if (msg.wParam == VK_ESCAPE) {
        SendMessageW(root, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return true;
    }
    return false;
}

} // namespace

int RunMessages(const bool& done)
{
    MSG msg{};
    while (!done) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            const int code = static_cast<int>(msg.wParam);
            PostQuitMessage(code);
            return code;
        }
        if (got == -1)
            return 1;
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && (HandleKey(root, msg) || IsDialogMessageW(root, &msg)))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

} // namespace win
