#pragma once

// The factor of forms/viewport_scale.h written as CSS, so that the browser
// applies it from the first paint on and again whenever the viewport
// changes (resize, rotation, zoom). The page's stylesheet defines --px, the
// length of one of the windows' pixels, and every figure of the layout is a
// multiple of it.

#include <string>

namespace page {

// clamp(calc(13px / 13), round(down, min((100vw - 16px) / 294,
// (100svh - 16px) / 220), calc(1px / 13)), calc(17px / 13))
std::string PixelLength();

// The same without the rounding to whole steps, a little larger: for a
// browser that cannot round() yet, and where a length may not round(), as
// in an image's sizes.
std::string UnsteppedPixelLength();

// `pixels` of the windows' own, as a CSS length: calc(16 * var(--px)).
std::string Scaled(int pixels);

// The viewport's height less the margins: what a window taller than that
// is cut down to.
std::string ViewportHeightLessMargins();

} // namespace page
