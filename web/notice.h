#pragma once

// The modal notice: a dialog titled like the program, with its text and one
// button. The button and Escape dismiss it, but not within the double-click
// time after it opened (forms::NoticeTakesPress). A fresh dialog is made from
// the page's template for every showing and taken out of the page when it
// closes.

#include "event_binding.h"
#include "modal_dialog.h"

#include <emscripten/val.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace web {

class Notice {
public:
    // Opens over `parent`; `dismissed` runs once the user has dismissed it.
    void Open(emscripten::val parent, std::string_view text, std::function<void()> dismissed);
    bool IsOpen() const { return open_; }

private:
    void Close();
    bool MayBeDismissed() const;

    emscripten::val dialog_ = emscripten::val::null();
    std::vector<std::unique_ptr<EventBinding>> bindings_;
    std::unique_ptr<ModalDialog> modal_;
    std::function<void()> dismissed_;
    double openedAt_ = 0.0;
    bool open_ = false;
};

} // namespace web
