#include "modal_dialog.h"

#include "dom.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <utility>

namespace web {

ModalDialog::ModalDialog(val dialog, std::function<void()> closed)
    : dialog_(std::move(dialog)),
      closed_(std::move(closed)),
      closeBinding_(dialog_, "close", [this](val) { OnClose(); })
{
}

ModalDialog::~ModalDialog()
{
    emscripten_cancel_animation_frame(frameRequest_);
    emscripten_clear_timeout(handOn_);
}

// A dialog gives the focus back, as it closes, to what had it before; with
// nothing focused that is the page itself, which a screen reader passes
// over, so that it speaks only where the window then puts the focus. (A
// button given the focus back is spoken first: Orca with Firefox said
// «Далее» and its hint before the fresh statement.)
void ModalDialog::ShowModal(val focused)
{
    val before = Document()["activeElement"];
    if (!before.isNull())
        before.call<void>("blur");
    dialog_.call<void>("showModal");
    focused.call<void>("focus");
}

// Chromium reports the focus to a screen reader once a frame, where it
// ended up: going from the dialog's button back to the page and on within
// one frame, it came to Orca straight from that button, gone by then, and
// Orca took the new focus for where it already was and said nothing of it.
// So the window hears of the closing only in a task after the next frame,
// which has reported the focus on the page.
void ModalDialog::OnClose()
{
    frameRequest_ = emscripten_request_animation_frame(
        [](double, void* self) {
            // A frame's callbacks run before it is drawn and reported.
            static_cast<ModalDialog*>(self)->handOn_ = emscripten_set_timeout(
                [](void* self) {
                    ModalDialog& dialog = *static_cast<ModalDialog*>(self);
                    if (dialog.closed_)
                        dialog.closed_();
                },
                0, self);
            return EM_FALSE;
        },
        this);
}

} // namespace web
