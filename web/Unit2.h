#pragma once

// The information window: a modal dialog of 300 x 464 with the reference
// text over the picture and one button. The main window makes a new one for
// every "?"; its "Выход" and Escape close it, after which it leaves the page
// and the main window gets the focus back.

#include "event_binding.h"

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

    emscripten::val Form;
    emscripten::val Image1;
    emscripten::val Label1;
    emscripten::val Button1;
    std::vector<std::unique_ptr<web::EventBinding>> bindings_;
    std::function<void()> closed_;
};
