#pragma once

// The factor of forms/viewport_scale.h written as CSS, so that the browser
// applies it from the first paint on and again whenever the viewport
// changes (resize, rotation, zoom). The page's stylesheet defines --px, the
// length of one of the windows' pixels, and every figure of the layout is a
// multiple of it.

#include <string>

namespace page {

// clamp(1px, min((100vw - 16px) / 294, (100svh - 16px) / 220), 1.5px)
std::string PixelLength();

// `pixels` of the windows' own, as a CSS length: calc(16 * var(--px)).
std::string Scaled(int pixels);

// The viewport's height less the margins: what a window taller than that
// is cut down to.
std::string ViewportHeightLessMargins();

} // namespace page
