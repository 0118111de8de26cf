#pragma once

// Expected shares and result texts, worked out with whole numbers only so
// that they do not lean on the floating-point code under test.

#include "questionnaire/uint128.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace questionnaire_test {

// score / total * 100 in tenths of a percent, rounded to the nearest tenth;
// a share exactly half-way between two tenths goes to the lower one.
inline int ExactTenths(int score, int total)
{
    const int numerator = 1000 * score;
    const int tenths = numerator / total;
    const int remainder = numerator % total;
    return 2 * remainder > total ? tenths + 1 : tenths;
}

// n times f, the double nearest 0.1, rounded once to double (ties to even):
// what n tenths should come back as. Whole-number arithmetic, because no
// floating-point route is safe everywhere: the 32-bit Windows run-time
// library's fma rounds through the x87's 64-bit significand and so twice
// (6139 * f comes out one bit high), and so does a plain product wherever the
// compiler keeps x87 intermediates.
inline double TenthsTimesF(std::uint64_t n)
{
    constexpr std::uint64_t TenthSignificand = 3602879701896397; // f = TenthSignificand * 2^-55
    constexpr double TwoToTheMinus55 = 1.0 / 36028797018963968.0;
    using questionnaire::UInt128;
    const UInt128 product = UInt128::Product(n, TenthSignificand);
    // n < 2^64, so the product has at most 116 bits and at most 63 are dropped.
    const int dropped = product.BitLength() > 53 ? product.BitLength() - 53 : 0;
    UInt128 kept = product >> dropped;
    const bool halfOrMore = dropped > 0 && (product >> (dropped - 1)).IsOdd();
    const bool moreThanHalf = dropped > 1 && product.AnyBitBelow(dropped - 1);
    if (halfOrMore && (moreThanHalf || kept.IsOdd())) {
        kept = kept.PlusOne(); // at most 2^53, still exact in a double
    }
    // Both scalings are by powers of two, so exact.
    return static_cast<double>(kept.Low()) * static_cast<double>(std::uint64_t{1} << dropped) * TwoToTheMinus55;
}

// A number of tenths as shown: "18" separator "7", or "25" when whole.
inline std::string TenthsText(int tenths, std::string_view separator)
{
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += separator;
        text += std::to_string(tenths % 10);
    }
    return text;
}

// The result text for the four block scores out of `total` (> 0).
inline std::string ExpectedResultText(const std::array<int, 4>& blockScores, int total, std::string_view separator)
{
    const auto share = [&](int block) {
        return TenthsText(ExactTenths(blockScores[static_cast<std::size_t>(block)], total), separator);
    };
    return "Ваш темперамет:\rна " + share(0) + "% холерический\rна " + share(1) + "% сангвинический\rна " + share(2) +
           "% флегматический\rна " + share(3) + "% меланхолический";
}

// The result text of a pass with these yes counts per block (not all zero).
inline std::string ExpectedResultText(const std::array<int, 4>& blockScores, std::string_view separator)
{
    return ExpectedResultText(blockScores, blockScores[0] + blockScores[1] + blockScores[2] + blockScores[3],
                              separator);
}

} // namespace questionnaire_test
