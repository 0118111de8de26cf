#pragma once

#include "forms/layout.h"

#include <optional>
#include <string_view>

namespace page {

// The pixel size a JPEG file's frame header gives, or nothing for what is
// not a JPEG with one.
std::optional<forms::Size> JpegSize(std::string_view bytes);

} // namespace page
