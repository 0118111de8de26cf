#pragma once

#include "forms/form1.h"
#include "forms/layout.h"

#include <algorithm>

// How large the page draws its windows: every place, size, line pitch, text
// and picture of the main window, the information window and the notice is
// multiplied by one factor, taken from the viewport (in CSS pixels), so that
// in the windows' own units the layout stays as this folder gives it.
//
// The factor fills the viewport with the main window, less a margin on each
// side, and is bounded:
// - never below 1: the windows are drawn no smaller than designed, where text
//   is 11 px; a phone 360 to 430 px wide gets 1.17 to 1.35, so that no text
//   is under 12 px and the window spans nearly the whole width;
// - never above 1.35: a desktop browser on a screen 800 px high shows about
//   1280 x 657 CSS px, where the information window (464 px high) then still
//   fits whole, and where the browser's zoom to 200 % (640 x 328) keeps the
//   factor, so that zoom doubles everything instead of being taken back by a
//   smaller factor. A phone held sideways (640 x 360) gets it too.
// The information window, taller than the main window, is cut down to a
// lower viewport and scrolls its text (Unit2).
namespace forms::viewport_scale {

inline constexpr double Smallest = 1.0;
inline constexpr double Largest = 1.35;
// CSS pixels kept free on each side of the main window; together they also
// leave room for a classic scroll bar (up to 16 px).
inline constexpr int Margin = 8;
// What the factor fits into the viewport.
inline constexpr Size Fitted = form1::ClientSize;

constexpr double Factor(Size viewport)
{
    const double byWidth = static_cast<double>(viewport.width - 2 * Margin) / Fitted.width;
    const double byHeight = static_cast<double>(viewport.height - 2 * Margin) / Fitted.height;
    return std::clamp(std::min(byWidth, byHeight), Smallest, Largest);
}

} // namespace forms::viewport_scale
