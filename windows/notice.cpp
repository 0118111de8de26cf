#include "notice.h"

#include "forms/design.h"
#include "forms/notice.h"
#include "platform.h"
#include "text.h"

#include <chrono>

namespace win {
namespace {

// When the notice opened, in the clock of the messages' time stamps.
DWORD noticeOpenedAt = 0;

// The message box's own loop hands every message to this hook first. A mouse
// press that comes within the double-click time after the notice opened is
// dropped: it is the second click of a double click on the advance button.
LRESULT CALLBACK HoldBackEarlyClicks(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message) {
        switch (message->message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP: {
            // Signed: a click queued before the notice opened counts as early.
            const auto since = static_cast<LONG>(message->time - noticeOpenedAt);
            if (!forms::NoticeTakesPress(std::chrono::milliseconds(since),
                                         std::chrono::milliseconds(GetDoubleClickTime())))
                return 1;
            break;
        }
        default: break;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void ShowNotice(std::string_view utf8)
{
    noticeOpenedAt = GetTickCount();
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, HoldBackEarlyClicks, nullptr, GetCurrentThreadId());
    // Without an owner, MB_TASKMODAL disables all the thread's windows and
    // the box is centred on the screen.
    MessageBoxW(nullptr, Widen(utf8).c_str(), Widen(forms::design::Title).c_str(), MB_OK | MB_TASKMODAL);
    if (hook)
        UnhookWindowsHookEx(hook);
}

} // namespace win
