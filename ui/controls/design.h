#pragma once

#include "forms/design.h"

#include <QFont>
#include <QString>

class QWidget;

// What every window of the program shares: the font its layout was designed
// for and the plain button-face background.
namespace design {

// Line pitch of multi-line labels, in device-independent pixels.
inline constexpr int LineHeight = forms::design::LineHeight;

// The design font at its pixel size, or its stand-in where it is not installed.
QFont Font(bool bold = false);

// Caption, design font and button-face background for a top-level window.
void StyleWindow(QWidget& window, const QString& caption);

} // namespace design
