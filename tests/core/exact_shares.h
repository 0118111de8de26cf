#pragma once

// Expected shares and result texts, worked out with whole numbers only so
// that they do not lean on the floating-point code under test.

#include <array>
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
