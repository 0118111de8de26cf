#include "controls/tbutton.h"

#include "controls/text.h"

TButton::TButton(QWidget* parent, const forms::Button& layout) : QPushButton(FromUtf8(layout.caption), parent)
{
    setGeometry(layout.bounds.left, layout.bounds.top, layout.bounds.width, layout.bounds.height);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}
