#include "resources/embedded.h"

#include "resources/icon.xpm"

namespace resources {

// BackgroundJpeg() lives in the source generated from background.jpg at build
// time (see embed_file.cmake).

const char* const* ApplicationIconXpm()
{
    return livandra_icon_xpm;
}

} // namespace resources
