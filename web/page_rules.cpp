#include "page_rules.h"

namespace web {

forms::Rect FitPicture(forms::Size picture, forms::Size area)
{
    // Compare area.width / picture.width with area.height / picture.height
    // without rounding; the other side is cut down, rounding down.
    if (static_cast<long long>(area.width) * picture.height <= static_cast<long long>(area.height) * picture.width) {
        return {0, 0, area.width,
                static_cast<int>(static_cast<long long>(picture.height) * area.width / picture.width)};
    }
    return {0, 0, static_cast<int>(static_cast<long long>(picture.width) * area.height / picture.height), area.height};
}

} // namespace web
