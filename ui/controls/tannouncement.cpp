/*
 * Speaks by renaming a hidden widget and then showing it.
 */
#include "controls/tannouncement.h"

TAnnouncement::TAnnouncement(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    lower();
    hide();
}

void TAnnouncement::Say(const QString& text)
{
    // Without this, a second call would not appear anew.
    hide();
    setAccessibleName(text);
    show();
    lower();
}
