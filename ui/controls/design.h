#pragma once

#include <QFont>
#include <QString>

class QWidget;

// What every window of the program shares: the font its layout was designed
// for and the plain button-face background.
namespace design {

// Line pitch of multi-line labels, in device-independent pixels.
inline constexpr int LineHeight = 13;

// The design font at 11 px; "Liberation Sans" stands in where the original
// bitmap face is missing, as its Cyrillic is close in width.
QFont Font(bool bold = false);

// Caption, design font and button-face background for a top-level window.
void StyleWindow(QWidget& window, const QString& caption);

} // namespace design
