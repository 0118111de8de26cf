#include "notice.h"

#include "dom.h"
#include "forms/notice.h"
#include "page_names.h"

#include <chrono>
#include <string>
#include <utility>

namespace web {
namespace {

// A page cannot ask the system for its double-click time; 500 ms is the
// usual default of the desktops.
constexpr std::chrono::milliseconds DoubleClickTime{500};

double Now()
{
    return val::global("performance").call<double>("now");
}

} // namespace

void Notice::Open(val parent, std::string_view text, std::function<void()> dismissed)
{
    // The bindings of the last showing are done with by now.
    bindings_.clear();
    dismissed_ = std::move(dismissed);

    dialog_ = FromTemplate(NoticeTemplate);
    SetDisplayText(dialog_.call<val>("querySelector", std::string(".notice-text")), text);
    val button = dialog_.call<val>("querySelector", std::string(".notice-button"));
    parent.call<void>("append", dialog_);

    // A click made by a key (Enter, Space) has no click count, and keys, like
    // Escape, always dismiss the notice; only the mouse is held back.
    bindings_.push_back(std::make_unique<EventBinding>(button, "click", [this](val event) {
        const bool byKey = event["detail"].as<int>() == 0;
        if (byKey || MayBeDismissed()) {
            dialog_.call<void>("close");
            // A key's press is handed on at once, not at the dialog's close
            // event: the browser has put the focus back where it was before
            // the notice, and the fresh pass moves it on in the same task, so
            // that a screen reader hears only where it lands. (After a mouse
            // click WebKit takes the focus from the answers again; the close
            // event comes after that.)
            if (byKey)
                Close();
        }
    }));
    bindings_.push_back(std::make_unique<EventBinding>(dialog_, "close", [this](val) { Close(); }));

    open_ = true;
    openedAt_ = Now();
    dialog_.call<void>("showModal");
    button.call<void>("focus");
}

bool Notice::MayBeDismissed() const
{
    const auto sinceOpened = std::chrono::milliseconds(static_cast<long long>(Now() - openedAt_));
    return forms::NoticeTakesPress(sinceOpened, DoubleClickTime);
}

// However the dialog closed (its button, Escape, the browser), the notice
// has been dismissed.
void Notice::Close()
{
    if (!open_)
        return;
    open_ = false;
    dialog_.call<void>("remove");
    dialog_ = val::null();
    if (dismissed_)
        std::exchange(dismissed_, nullptr)();
}

} // namespace web
