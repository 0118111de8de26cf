#pragma once

#include "forms/layout.h"

#include <array>
#include <string_view>

// The main window: its frame, where each control sits, what it reads at
// creation and how the keyboard moves between them. The texts the test sets
// (the introduction among them) belong to the test flow.
namespace forms::form1 {

// The controls the keyboard reaches, named before their layout below.
enum class Control { RadioGroup1, Button1, Button2, Button3 };

inline constexpr Point Position{465, 311};
inline constexpr Size ClientSize{294, 220};
// Sizeable, with a system menu, minimise and close but no maximise button.
inline constexpr Frame Frame{.systemMenu = true, .minimise = true, .maximise = false, .close = true, .sizeable = true};

// Back to front, which is also the order of creation. The picture fills the
// client area and follows it.
inline constexpr Label Label1{{16, 16}};
inline constexpr Label Label4{{16, 72}};
inline constexpr Label Label6{{160, 56}, true, Rgb{255, 0, 0}};
inline constexpr Label Label3{{16, 56}, true, Rgb{0, 0, 255}};
inline constexpr RadioGroup RadioGroup1{{16, 137, 113, 73}, " Вариант ответа  ", {"да", "нет"}};
inline constexpr Button Button1{{212, 152, 75, 25}, "Старт"};
inline constexpr Button Button2{{212, 184, 75, 25}, "Выход"};
inline constexpr Button Button3{{272, 4, 20, 20}, "?"};

inline constexpr std::string_view Label3Text = "Вы:";

// For screen readers: why the advance button is disabled, and what "?" opens.
inline constexpr std::string_view ChooseAnswerHint = "Выберите ответ";
inline constexpr std::string_view HelpDescription = "Справка о темпераментах";

inline constexpr std::array TabOrder{Control::RadioGroup1, Control::Button1, Control::Button2, Control::Button3};

} // namespace forms::form1
