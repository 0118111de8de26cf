#pragma once

// The layout of forms/ as the page's stylesheet rules: the factor (--px),
// the text size and line pitch, and every control's place and size in the
// main window and the information window, each a multiple of --px.

#include "forms/layout.h"

#include <string>

namespace page {

// `picture`: the background picture's own size, which the main window fits
// into its client area.
std::string LayoutCss(forms::Size picture);

} // namespace page
