#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace web {

// A display text breaks lines at "\r" only; CSS takes "\r" for a space, so
// the page gets "\n" in its place and keeps every other character.
inline std::string DisplayLines(std::string_view text)
{
    std::string lines(text);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    return lines;
}

} // namespace web
