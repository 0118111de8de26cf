#pragma once

#include "controls/design.h"

#include <QIcon>

// A top-level window of the program: caption, icon, design font and
// button-face background are set before any control is created, so the
// controls are laid out once, in the font they will keep.
template <typename Window> class TForm : public Window {
protected:
    TForm(QWidget* parent, Qt::WindowFlags flags, const QString& caption, const QIcon& icon) : Window(parent, flags)
    {
        design::StyleWindow(*this, caption);
        this->setWindowIcon(icon);
    }
};
