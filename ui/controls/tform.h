#pragma once

#include "controls/design.h"
#include "forms/layout.h"

#include <QIcon>

// The title-bar buttons of a window of `type` (Qt::Window, Qt::Dialog) as its
// frame describes them.
inline Qt::WindowFlags FrameFlags(Qt::WindowType type, const forms::Frame& frame)
{
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowSystemMenuHint, frame.systemMenu);
    flags.setFlag(Qt::WindowMinimizeButtonHint, frame.minimise);
    flags.setFlag(Qt::WindowMaximizeButtonHint, frame.maximise);
    flags.setFlag(Qt::WindowCloseButtonHint, frame.close);
    return flags;
}

// A top-level window of the program: caption, icon, design font and
// button-face background are set before any control is created, so the
// controls are laid out once, in the font they will keep. Both windows are
// sizeable, as every Qt window is unless it is given a fixed size.
template <typename Window> class TForm : public Window {
protected:
    TForm(QWidget* parent, Qt::WindowType type, const forms::Frame& frame, const QString& caption, const QIcon& icon)
        : Window(parent, FrameFlags(type, frame))
    {
        design::StyleWindow(*this, caption);
        this->setWindowIcon(icon);
    }
};
