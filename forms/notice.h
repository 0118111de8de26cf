#pragma once

#include <chrono>

// The notice opens under the pointer of the press that ended a pass without a
// single yes. If that press was the first click of a double click, the second
// would dismiss the notice unread and the fresh pass would start at once. So
// the notice's button takes no mouse press that comes within the system's
// double-click time after it opened; each front end asks its own toolkit for
// that time and for the clock. Keys (Enter, Escape) and the close box are
// deliberate and always dismiss it.
namespace forms {

constexpr bool NoticeTakesPress(std::chrono::milliseconds sinceOpened, std::chrono::milliseconds doubleClickTime)
{
    return sinceOpened >= doubleClickTime;
}

} // namespace forms
