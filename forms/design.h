#pragma once

#include <string_view>

// What both windows share: the title, the font the layout was drawn for and
// the pitch of multi-line text.
namespace forms::design {

// "Ливандра" between double quotes: the task-bar entry, both windows' caption
// and the notice's.
inline constexpr std::string_view Title = "\"Ливандра\"";

// The design face where it is installed. On Linux "Liberation Sans" stands in
// for it, as its Cyrillic is close in width; on Windows the system's message
// font does.
inline constexpr std::string_view FontFace = "MS Sans Serif";
inline constexpr std::string_view LinuxStandInFace = "Liberation Sans";
inline constexpr int FontPixelSize = 11;

// Line pitch of multi-line labels.
inline constexpr int LineHeight = 13;

// The density every figure of the layout is given at.
inline constexpr int DotsPerInch = 96;

// The notice's one button, which Enter and Escape both press.
inline constexpr std::string_view NoticeButton = "OK";

} // namespace forms::design
