#pragma once

#include "forms/layout.h"

// How a picture that keeps its proportions fills an area.
namespace forms {

// The largest rectangle of the picture's proportions that fits `area`, from
// the area's top-left corner. Its sides are rounded down, so it never leaves
// the area: a 300 × 225 picture in 294 × 220 is 293 × 220, not 294 × 220. An
// empty picture or area gives an empty rectangle.
constexpr Rect FitPicture(Size picture, Size area)
{
    if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0)
        return {0, 0, 0, 0};
    const long long pictureWidth = picture.width;
    const long long pictureHeight = picture.height;
    const long long areaWidth = area.width;
    const long long areaHeight = area.height;
    // The full width, when the height it gives fits; otherwise the full height.
    if (areaWidth * pictureHeight <= areaHeight * pictureWidth)
        return {0, 0, area.width, static_cast<int>(areaWidth * pictureHeight / pictureWidth)};
    return {0, 0, static_cast<int>(areaHeight * pictureWidth / pictureHeight), area.height};
}

} // namespace forms
