#pragma once

#include "forms/layout.h"

#include <QPushButton>

#include <functional>

// A push button at a fixed place that is never the window's default button,
// so Enter does not press it unless it has the focus.
class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const forms::Button& layout);

    std::function<void()> OnClick;
};
