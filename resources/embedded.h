#pragma once

// The picture and the icon that are built into the program, so that it reads
// no files at run time. This library does not depend on Qt.

#include <span>

namespace resources {

// The background picture of both windows: a baseline JPEG, 300 x 225 pixels.
std::span<const unsigned char> BackgroundJpeg();

// The application icon as an XPM array, ready for QPixmap(const char* const[]).
const char* const* ApplicationIconXpm();

} // namespace resources
