#pragma once

// The information window: a modal dialog of 300 x 464 of its own pixels with
// the reference text over the picture and one button, made from the page's
// template. The main window makes a new one for every "?"; its "Выход" and
// Escape close it, after which it leaves the page and the main window gets
// the focus back. Where the viewport is lower than the window, the window
// is cut down to it and its text scrolls, with "Выход" always in view.

#include "event_binding.h"
#include "modal_dialog.h"

#include <emscripten/val.h>

#include <functional>
#include <memory>
#include <vector>

class TForm2 {
public:
    TForm2(emscripten::val parent, std::function<void()> closed);
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    void ShowModal();

private:
    void FormActivate();
    void Button1Click();
    void FormClose();
    void FitViewport();

    emscripten::val Form;
    emscripten::val Scroller;
    emscripten::val Image1;
    emscripten::val Label1;
    emscripten::val Button1;
    std::vector<std::unique_ptr<web::EventBinding>> bindings_;
    std::function<void()> closed_;
    web::ModalDialog modal_;
};
