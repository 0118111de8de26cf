#pragma once

#include <QString>

// The program's one modal notice: the application title as caption, no icon,
// the text word-wrapped, a single "OK" that Enter and Escape both press, in the
// middle of the screen. For the double-click time after it opened its button
// takes no mouse press. Returns once the user has dismissed it; until then no
// other window of the program takes input.
void ShowNotice(const QString& text);
