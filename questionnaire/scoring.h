#pragma once

#include "questionnaire/test_state.h"

#include <string>
#include <string_view>

// The arithmetic and the texts that end a pass: the zero-total check, the
// shares, their rounding to tenths and the text form of numbers.
namespace questionnaire {

inline constexpr std::string_view UntruthfulAnswersNotice = "Вы неправдиво отвечали на вопросы";

// True when not a single statement was answered yes.
bool IsZeroTotal(const TTestState& state);

// Rounds to a tenth: x is divided by the double nearest 0.1 with a 64-bit
// significand, rounded to an integer ties-to-even and multiplied back. Exact
// halves go down (18.75 -> 18.7), because that double is a little more than
// 0.1 and the quotient of a half therefore falls just below the half-integer.
// Computed in exact integer arithmetic, so it does not depend on the
// compiler's long double or on optimisation flags.
double RoundToTenth(double x);

// General format with 15 significant digits in fixed-point form, no grouping,
// no exponent, trailing zeros dropped: 25 -> "25", 18.7 -> "18" sep "7".
std::string FormatNumber(double x, std::string_view decimalSeparator);

// Replaces each block score by its rounded share of the running total.
// Only meaningful when the total is not zero.
void ComputeShares(TTestState& state);

// The five-line result built from the four shares.
std::string ResultText(const TTestState& state, std::string_view decimalSeparator);

// "Ворос №" followed by the number.
std::string QuestionLabelText(double questionNo, std::string_view decimalSeparator);

} // namespace questionnaire
