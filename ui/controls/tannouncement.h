#pragma once

#include <QWidget>

// A text a screen reader speaks once, as it appears, where nothing moves the
// focus to it: a notification that nobody sees. The toolkit's own change
// events for a name or a description reach the screen reader in a form it
// cannot speak, and it says nothing when the focus comes back to the
// control it was on; a notification that appears it always speaks.
//
// It is one pixel, lowered beneath every other child of its window, so the
// window looks the same with it; it draws nothing.
class TAnnouncement : public QWidget {
public:
    explicit TAnnouncement(QWidget* parent);

    // Speaks `text` now: the notification appears anew with it as its name.
    void Say(const QString& text);
};
