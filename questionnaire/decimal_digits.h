#pragma once

#include <string>

// The decimal digits of a double, rounded to a number of significant digits
// from its exact binary value, in whole-number arithmetic of our own: no
// floating-point operation, no run-time library formatting and no locale is
// involved, so every compiler and every C library gives the same digits.
namespace questionnaire {

struct SignificantDigits {
    // At least one digit, the first not 0, the last not 0: "187" for 18.7.
    std::string digits;
    // The power of ten of the first digit: 1 for 18.7, -1 for 0.5.
    int exponent = 0;
};

// |x| rounded to `count` (1 or more) significant decimal digits, exact halves
// to an even last digit. x must be finite and not zero.
SignificantDigits RoundToSignificantDigits(double x, int count);

} // namespace questionnaire
