#include "controls/tbutton.h"

TButton::TButton(QWidget* parent, QRect geometry, const QString& caption) : QPushButton(caption, parent)
{
    setGeometry(geometry);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}
