#include "questionnaire/scoring.h"

#include "questionnaire/decimal_digits.h"
#include "questionnaire/uint128.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace questionnaire {
namespace {

// The rounding needs quotients and products of up to 116 bits.
using Wide = UInt128;

// The double nearest 0.1 is TenthSignificand * 2^TenthExponent. It is a
// little more than a tenth, which is what sends exact halves down.
constexpr std::uint64_t TenthSignificand = 3602879701896397;
constexpr int TenthExponent = -55;
static_assert(static_cast<double>(TenthSignificand) / 36028797018963968.0 == 0.1,
              "TenthSignificand * 2^-55 must be the double nearest 0.1");

// From 2^52 on every double is a whole number, and so its own nearest tenth.
constexpr double WholeNumbersFrom = 4503599627370496.0;

// The significand of a double has 53 bits; the wide quotient keeps 64.
constexpr int DoubleSignificandBits = 53;
constexpr int QuotientSignificandBits = 64;

// numerator / TenthSignificand rounded to the nearest integer. The divisor
// is odd, so the remainder is never exactly half of it and there is no tie.
Wide DivideByTenthRounding(Wide numerator)
{
    static_assert(TenthSignificand % 2 == 1);
    const Wide::Division division = numerator.DividedBy(TenthSignificand);
    return 2 * division.remainder > TenthSignificand ? division.quotient.PlusOne() : division.quotient;
}

// value * 2^-shift rounded to an integer, ties to even (shift >= 0).
Wide ShiftRoundingHalfEven(Wide value, int shift)
{
    if (shift == 0) {
        return value;
    }
    if (shift > value.BitLength()) {
        return 0; // below one half
    }
    // shift <= 128 here, so every shift below is in range.
    const int keptShift = shift - 1;
    const Wide withHalfBit = value >> keptShift;
    const bool belowHalfBit = value.AnyBitBelow(keptShift);
    Wide rounded = withHalfBit >> 1;
    if (withHalfBit.IsOdd() && (belowHalfBit || rounded.IsOdd())) {
        rounded = rounded.PlusOne();
    }
    return rounded;
}

} // namespace

bool IsZeroTotal(const TTestState& state)
{
    return state.RunningTotal == 0.0;
}

// |x| is divided by f = TenthSignificand * 2^-55 and the quotient is rounded
// to a 64-bit significand, then to a whole number n; the result is n * f
// rounded once to double. Every step is integer arithmetic on the exact
// values, so neither the compiler's long double nor contraction into fused
// multiply-adds can change the outcome.
//
// NaN, infinities and zeros come back unchanged, as does every |x| >= 2^52:
// such a double is a whole number and there is no fraction left to round.
// A negative x rounds like |x| and keeps its sign (so -0.04 gives -0.0).
double RoundToTenth(double x)
{
    if (!std::isfinite(x) || x == 0.0) {
        return x;
    }
    const double magnitude = std::fabs(x);
    if (magnitude >= WholeNumbersFrom) {
        return x;
    }

    // magnitude = significand * 2^(exponent - 53), significand in [2^52, 2^53).
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, DoubleSignificandBits));

    // magnitude / f = significand * 2^(exponent + 2) / TenthSignificand.
    // significand / TenthSignificand lies in [1.25, 2.5), so scaling by 2^63
    // (or 2^62 once the ratio reaches 2) gives a quotient of exactly 64 bits
    // before the point; rounding it there is the 64-bit significand.
    const int scale = significand < 2 * TenthSignificand ? QuotientSignificandBits - 1 : QuotientSignificandBits - 2;
    const Wide quotient = DivideByTenthRounding(Wide(significand) << scale);

    // The quotient stands for quotient * 2^(exponent + 2 - scale); with
    // magnitude < 2^52 that power is at most 2^-8, so this is a right shift.
    const Wide tenths = ShiftRoundingHalfEven(quotient, scale - exponent - 2);

    // tenths * f, rounded once to a 53-bit significand.
    // tenths < 2^52 / f < 2^56, so it fits its low half.
    const Wide product = Wide::Product(tenths.Low(), TenthSignificand);
    const int productBits = product.BitLength();
    const int dropped = productBits > DoubleSignificandBits ? productBits - DoubleSignificandBits : 0;
    const Wide productSignificand = ShiftRoundingHalfEven(product, dropped);
    const double rounded = std::ldexp(static_cast<double>(productSignificand.Low()), dropped + TenthExponent);
    return std::copysign(rounded, x);
}

std::string FormatNumber(double x, std::string_view decimalSeparator)
{
    // The program never shows these; they only give every double a text.
    if (std::isnan(x)) {
        return "NAN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-INF" : "INF";
    }

    if (x == 0.0) {
        return "0"; // of either sign
    }

    // Rounded from the exact binary value in whole-number arithmetic, so
    // neither the C library's locale nor its formatting takes part.
    constexpr int Digits = 15;
    const SignificantDigits rounded = RoundToSignificantDigits(x, Digits);
    const std::string& digits = rounded.digits;
    const int exponent = rounded.exponent;
    const bool negative = std::signbit(x);

    // The digits stand for d1.d2d3... * 10^exponent.
    std::string integerPart;
    std::string fractionPart;
    if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            integerPart = digits + std::string(integerDigits - digits.size(), '0');
        } else {
            integerPart = digits.substr(0, integerDigits);
            fractionPart = digits.substr(integerDigits);
        }
    } else {
        integerPart = "0";
        fractionPart = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }

    std::string text = negative ? "-" : "";
    text += integerPart;
    if (!fractionPart.empty()) {
        text += decimalSeparator;
        text += fractionPart;
    }
    return text;
}

// 100 * score is a whole number and exact in a double, and the division is
// rounded once, so each share is the exact ratio rounded to double. That is
// also what dividing first and multiplying by 100 with a 64-bit significand
// gives, for every score and total a pass can produce.
void ComputeShares(TTestState& state)
{
    const double total = state.RunningTotal;
    const auto share = [total](double score) { return RoundToTenth(100.0 * score / total); };
    state.Choleric = share(state.Choleric);
    state.Sanguine = share(state.Sanguine);
    state.Phlegmatic = share(state.Phlegmatic);
    state.Melancholic = share(state.Melancholic);
}

std::string ResultText(const TTestState& state, std::string_view decimalSeparator)
{
    // A heading, then one line per temperament, always in this order.
    const std::pair<double, std::string_view> lines[] = {{state.Choleric, "холерический"},
                                                         {state.Sanguine, "сангвинический"},
                                                         {state.Phlegmatic, "флегматический"},
                                                         {state.Melancholic, "меланхолический"}};
    std::string text = "Ваш темперамет:";
    for (const auto& [share, temperament] : lines) {
        text += "\rна ";
        text += FormatNumber(share, decimalSeparator);
        text += "% ";
        text += temperament;
    }
    return text;
}

std::string QuestionLabelText(double questionNo, std::string_view decimalSeparator)
{
    return "Ворос №" + FormatNumber(questionNo, decimalSeparator);
}

} // namespace questionnaire
