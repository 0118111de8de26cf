#include "controls/tbutton.h"

#include "controls/text.h"
#include "forms/keys.h"

#include <QKeyEvent>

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

namespace {

forms::Key KeyOf(const QKeyEvent& event)
{
    if (event.modifiers() & ~Qt::KeypadModifier)
        return forms::Key::Other;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return forms::Key::Enter;
    case Qt::Key_Space: return forms::Key::Space;
    default: return forms::Key::Other;
    }
}

} // namespace

// The toolkit presses a button on Space itself (down on the key's way down,
// clicked on its way up), but leaves Enter to the window when the button is
// no default button, and no window of the program takes it: Enter clicks here.
void TButton::keyPressEvent(QKeyEvent* event)
{
    const forms::Key key = KeyOf(*event);
    if (key == forms::Key::Enter && forms::PressesFocusedButton(key)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
