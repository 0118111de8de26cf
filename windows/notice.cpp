#include "notice.h"

#include "forms/design.h"
#include "platform.h"
#include "text.h"

namespace win {

void ShowNotice(std::string_view utf8)
{
    // Without an owner, MB_TASKMODAL disables all the thread's windows and
    // the box is centred on the screen.
    MessageBoxW(nullptr, Widen(utf8).c_str(), Widen(forms::design::Title).c_str(), MB_OK | MB_TASKMODAL);
}

} // namespace win
