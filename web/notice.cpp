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
    // The last showing is done with by now.
    bindings_.clear();
    modal_.reset();
    dismissed_ = std::move(dismissed);

    dialog_ = FromTemplate(NoticeTemplate);
    SetDisplayText(dialog_.call<val>("querySelector", std::string(".notice-text")), text);
    val button = dialog_.call<val>("querySelector", std::string(".notice-button"));
    parent.call<void>("append", dialog_);

    // A click made by a key (Enter, Space) has no click count, and keys, like
    // Escape, always dismiss the notice; only the mouse is held back.
    bindings_.push_back(std::make_unique<EventBinding>(button, "click", [this](val event) {
        const bool byKey = event["detail"].as<int>() == 0;
        if (byKey || MayBeDismissed())
            dialog_.call<void>("close");
    }));
    modal_ = std::make_unique<ModalDialog>(dialog_, [this] { Close(); });

    open_ = true;
    openedAt_ = Now();
    modal_->ShowModal(button);
}

bool Notice::MayBeDismissed() const
{
    const auto sinceOpened = std::chrono::milliseconds(static_cast<long long>(Now() - openedAt_));
    return forms::NoticeTakesPress(sinceOpened, DoubleClickTime);
}

// However the dialog closed (its button, Escape, the browser), the notice
// has been dismissed. Until then the window takes no press of the answers
// or the advance button: the flow holds them.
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
