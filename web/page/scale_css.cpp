#include "scale_css.h"

#include "forms/viewport_scale.h"

#include <cstdio>

namespace page {
namespace {

namespace scale = forms::viewport_scale;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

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

} // namespace

std::string PixelLength()
{
    // svh, the height with the browser's bars shown: what fits then fits
    // whatever the bars do.
    return "clamp(" + Number(scale::Smallest) + "px, min(" + Filling("100vw", scale::Fitted.width) + ", " +
           Filling("100svh", scale::Fitted.height) + "), " + Number(scale::Largest) + "px)";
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
