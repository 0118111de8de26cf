#pragma once

#include "forms/layout.h"

#include <QPushButton>

#include <functional>

// A push button at a fixed place that is never the window's default button:
// Enter, like Space, presses it only while it has the focus.
class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const forms::Button& layout);

    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
