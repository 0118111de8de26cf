#pragma once

#include <string_view>

// The 80 statements of the questionnaire, in the order they are shown. Each
// completes the prompt "Вы:"; a line break inside a text is a single '\r'.
namespace questionnaire {

inline constexpr int StatementCount = 80;
inline constexpr int BlockSize = 20;
inline constexpr int BlockCount = StatementCount / BlockSize;

// The text of statement n (1..80), UTF-8. Throws std::out_of_range for any other n.
std::string_view StatementText(int n);

} // namespace questionnaire
