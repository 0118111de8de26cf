#pragma once

#include "forms/layout.h"

#include <string_view>

// The information window: the reference text over the picture, stretched to
// a fixed rectangle, and one button that closes it.
namespace forms::form2 {

inline constexpr Point Position{461, 311};
inline constexpr Size ClientSize{300, 464};
// Sizeable, with a system menu and all three title-bar buttons.
inline constexpr Frame Frame{.systemMenu = true, .minimise = true, .maximise = true, .close = true, .sizeable = true};

inline constexpr Rect Image1{0, 0, 300, 464};
inline constexpr Label Label1{{18, 8}};
inline constexpr Button Button1{{212, 424, 75, 25}, "Выход"};

// 31 lines in five paragraphs, an empty line between paragraphs.
extern const std::string_view ReferenceText;

} // namespace forms::form2
