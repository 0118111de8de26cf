#pragma once

// Files of the site the program refers to by name.
namespace web {

inline constexpr const char* PictureFile = "background.jpg";

} // namespace web
