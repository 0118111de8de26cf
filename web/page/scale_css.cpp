#include "scale_css.h"

#include "forms/viewport_scale.h"

namespace page {
namespace {

namespace scale = forms::viewport_scale;

std::string Pixels(int value)
{
    return std::to_string(value) + "px";
}

// The viewport's side less the margins on both ends, divided by the window's
// side: the factor that fills that side, as a length.
std::string Filling(const char* viewportSide, int windowSide)
{
    return "(" + std::string(viewportSide) + " - " + Pixels(2 * scale::Margin) + ") / " + std::to_string(windowSide);
}

// `steps` steps of the factor, as a length: calc(17px / 13).
std::string InSteps(int steps)
{
    return "calc(" + Pixels(steps) + " / " + std::to_string(scale::Steps) + ")";
}

// svh, the height with the browser's bars shown: what fits then fits
// whatever the bars do.
std::string Fitting()
{
    return "min(" + Filling("100vw", scale::Fitted.width) + ", " + Filling("100svh", scale::Fitted.height) + ")";
}

} // namespace

std::string PixelLength()
{
    // Rounded down to whole steps before the bounds, which are whole steps
    // themselves.
    return "clamp(" + InSteps(scale::SmallestSteps) + ", round(down, " + Fitting() + ", " + InSteps(1) + "), " +
           InSteps(scale::LargestSteps) + ")";
}

std::string UnsteppedPixelLength()
{
    return "clamp(" + InSteps(scale::SmallestSteps) + ", " + Fitting() + ", " + InSteps(scale::LargestSteps) + ")";
}

std::string Scaled(int pixels)
{
    if (pixels == 0)
        return "0";
    return "calc(" + std::to_string(pixels) + " * var(--px))";
}

std::string ViewportHeightLessMargins()
{
    return "calc(100svh - " + Pixels(2 * scale::Margin) + ")";
}

} // namespace page
