#pragma once

// The information window: the reference text over the picture, stretched to
// a fixed rectangle, and "Выход", which closes it. It is created for one
// showing and shown modally: its owner is disabled until it closes.

#include "font.h"
#include "picture.h"
#include "platform.h"
#include "transparent_label.h"

#include <memory>

class TForm2 {
public:
    // Builds the window's object only; Create() makes the window itself.
    explicit TForm2(HWND owner);
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    // Creates the window and its controls, once this object is whole.
    void Create();

    HWND Handle() const { return window_; }

    // Shows the window and returns once it has been closed.
    void ShowModal();

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static HWND CreateForm(TForm2* form, HWND owner);

    void FormActivate();
    void Button1Click();

    void ApplyDpi(UINT dpi);
    void Paint();

    HWND owner_;
    HWND window_ = nullptr;
    win::Picture picture_;
    std::unique_ptr<win::FormFonts> fonts_;
    UINT dpi_ = 0;
    bool ready_ = false;
    bool closed_ = false;

    win::TransparentLabel Label1;
    HWND Button1 = nullptr;
};
