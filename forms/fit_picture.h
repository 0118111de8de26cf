#pragma once

#include "forms/layout.h"

// Where the main window draws its picture: the largest size that keeps the
// picture's proportions and fits the area, from the area's top-left corner.
// The side that does not decide is rounded to the nearest pixel, which can
// never take it past the area (300 x 225 in 294 x 220 is 293 x 220).
namespace forms {

constexpr Rect FitPicture(Size picture, Size area)
{
    if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0)
        return {0, 0, 0, 0};
    // Products in 64 bits: a large area times a large picture stays exact.
    const long long pictureWidth = picture.width;
    const long long pictureHeight = picture.height;
    const auto roundedQuotient = [](long long numerator, long long denominator) {
        return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
    };
    if (area.width * pictureHeight <= area.height * pictureWidth) {
        // The width decides.
        return {0, 0, area.width, roundedQuotient(pictureHeight * area.width, pictureWidth)};
    }
    return {0, 0, roundedQuotient(pictureWidth * area.height, pictureHeight), area.height};
}

} // namespace forms
