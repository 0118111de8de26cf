#pragma once

#include "forms/design.h"
#include "forms/form1.h"
#include "forms/layout.h"

#include <algorithm>

// How large the page draws its windows: every place, size, line pitch, text
// and picture of the main window, the information window and the notice is
// multiplied by one factor, taken from the viewport (in CSS pixels), so that
// in the windows' own units the layout stays as this folder gives it.
//
// The factor fills the viewport with the main window, less a margin on each
// side. It is a whole number of thirteenths, so that the line pitch (13 px
// as designed) is a whole number of CSS pixels: WebKit sets lines on whole
// pixels, and there a pitch of 17.55 px became 17 and moved every line up.
// And it is bounded:
// - never below 1 (13/13): the windows are drawn no smaller than designed,
//   where text is 11 px; a phone 360 to 430 px wide gets 15/13 to 17/13
//   (1.15 to 1.31), so that no text is under 12 px and the window spans
//   nearly the whole width;
// - never above 17/13 (1.31): a desktop browser on a screen 1280 x 800 shows
//   about 1280 x 657 CSS px, where the information window (464 px high) then
//   still fits whole, and where the browser's zoom to 200 % (640 x 328)
//   keeps the factor, so that zoom doubles everything instead of being taken
//   back by a smaller factor. A phone held sideways (640 x 360) gets it too.
// The information window, taller than the main window, is cut down to a
// lower viewport and scrolls its text (Unit2).
namespace forms::viewport_scale {

// Steps of the factor per CSS pixel: one per pixel of the line pitch.
inline constexpr int Steps = design::LineHeight;
inline constexpr int SmallestSteps = Steps;
inline constexpr int LargestSteps = 17;
// CSS pixels kept free on each side of the main window; together they also
// leave room for a classic scroll bar (up to 16 px).
inline constexpr int Margin = 8;
// What the factor fits into the viewport.
inline constexpr Size Fitted = form1::ClientSize;

// The factor in steps: the most that fits, in whole steps, within the bounds.
constexpr int FactorSteps(Size viewport)
{
    const auto filling = [](int viewportSide, int windowSide) {
        const int free = viewportSide - 2 * Margin;
        return free <= 0 ? 0 : free * Steps / windowSide;
    };
    const int fitting = std::min(filling(viewport.width, Fitted.width), filling(viewport.height, Fitted.height));
    return std::clamp(fitting, SmallestSteps, LargestSteps);
}

constexpr double Factor(Size viewport)
{
    return static_cast<double>(FactorSteps(viewport)) / Steps;
}

} // namespace forms::viewport_scale
