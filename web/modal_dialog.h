#pragma once

// A modal dialog as a screen reader has to be told of it. It opens with the
// focus on one of its controls; once it has closed, however it closed, and
// the page has been drawn without it, the window it belongs to is told and
// places the focus again.

#include "event_binding.h"

#include <emscripten/val.h>

#include <functional>

namespace web {

class ModalDialog {
public:
    // `closed` runs once `dialog` has closed and the page has been drawn
    // without it; it may take the dialog out of the page.
    ModalDialog(emscripten::val dialog, std::function<void()> closed);
    ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    void ShowModal(emscripten::val focused);

private:
    void OnClose();

    emscripten::val dialog_;
    std::function<void()> closed_;
    EventBinding closeBinding_;
    // The frame and the task that hand the closing on.
    long frameRequest_ = 0;
    long handOn_ = 0;
};

} // namespace web
