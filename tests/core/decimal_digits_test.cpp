// The rounding of a double's exact value to significant decimal digits,
// under FormatNumber: exact halves, carries into a new power of ten, the
// extremes of the double range, and a comparison with the standard library's
// shortest-free scientific text over doubles of every magnitude.
#include "questionnaire/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <version>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

namespace {

using questionnaire::RoundToSignificantDigits;
using questionnaire::SignificantDigits;

struct DigitsCase {
    double x;
    int count;
    const char* digits;
    int exponent;
};

void PrintTo(const DigitsCase& c, std::ostream* out)
{
    *out << std::setprecision(17) << c.x << " to " << c.count << " digits";
}

class SignificantDigitsOf : public testing::TestWithParam<DigitsCase> {};

TEST_P(SignificantDigitsOf, AreRoundedFromTheExactValue)
{
    const DigitsCase& c = GetParam();
    const SignificantDigits rounded = RoundToSignificantDigits(c.x, c.count);
    EXPECT_EQ(rounded.digits, c.digits);
    EXPECT_EQ(rounded.exponent, c.exponent);
    const SignificantDigits negative = RoundToSignificantDigits(-c.x, c.count);
    EXPECT_EQ(negative.digits, c.digits);
    EXPECT_EQ(negative.exponent, c.exponent);
}

INSTANTIATE_TEST_SUITE_P(Values, SignificantDigitsOf,
                         testing::Values(
                             // Exact halves go to the even digit.
                             DigitsCase{2.5, 1, "2", 0}, DigitsCase{3.5, 1, "4", 0}, DigitsCase{0.125, 2, "12", -1},
                             DigitsCase{0.375, 2, "38", -1}, DigitsCase{1000000000000025.0, 15, "100000000000002", 15},
                             DigitsCase{1000000000000015.0, 15, "100000000000002", 15},
                             DigitsCase{100000000000000.5, 15, "1", 14},
                             DigitsCase{100000000000001.5, 15, "100000000000002", 14},
                             // Not halves, whatever the shortest text says: 0.15 is a little
                             // below, 0.45 a little above.
                             DigitsCase{0.15, 1, "1", -1}, DigitsCase{0.45, 1, "5", -1},
                             // A carry out of all nines.
                             DigitsCase{9.5, 1, "1", 1}, DigitsCase{0.99999999999999989, 15, "1", 0},
                             DigitsCase{std::nextafter(10.0, 0.0), 15, "1", 1},
                             // Trailing zeros are dropped, also when the value is exact.
                             DigitsCase{100.0, 15, "1", 2}, DigitsCase{18.75, 15, "1875", 1},
                             DigitsCase{18.7, 15, "187", 1}, DigitsCase{18.7, 17, "18699999999999999", 1},
                             // The extremes of the double range.
                             DigitsCase{std::numeric_limits<double>::max(), 15, "179769313486232", 308},
                             DigitsCase{std::numeric_limits<double>::min(), 15, "22250738585072", -308},
                             DigitsCase{std::numeric_limits<double>::denorm_min(), 15, "494065645841247", -324},
                             DigitsCase{std::numeric_limits<double>::denorm_min(), 1, "5", -324},
                             DigitsCase{1e23, 17, "99999999999999992", 22},
                             DigitsCase{9007199254740993.0, 16, "9007199254740992", 15}));

#if defined(__cpp_lib_to_chars)
// The standard library's scientific text with count significant digits,
// read back as digits and exponent.
SignificantDigits FromScientificText(double x, int count)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, count - 1);
    const std::string text(buffer, written.ptr);
    const std::size_t mark = text.find('e');
    std::string digits = text.substr(0, 1) + (mark > 1 ? text.substr(2, mark - 2) : "");
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, std::stoi(text.substr(mark + 1))};
}
#endif

TEST(SignificantDigits, AgreeWithTheStandardLibraryOverEveryMagnitude)
{
#if defined(__cpp_lib_to_chars)
    // Bit patterns drawn evenly, so every exponent, subnormals included, is
    // met about equally often.
    std::mt19937_64 random(20261216);
    int compared = 0;
    while (compared < 30000) {
        const double x = std::bit_cast<double>(random());
        if (!std::isfinite(x) || x == 0.0) {
            continue;
        }
        const int count = compared % 3 == 0 ? 1 + compared / 3 % 17 : 15;
        const SignificantDigits rounded = RoundToSignificantDigits(x, count);
        const SignificantDigits expected = FromScientificText(x, count);
        ASSERT_EQ(rounded.digits, expected.digits) << std::hexfloat << x << " to " << count << " digits";
        ASSERT_EQ(rounded.exponent, expected.exponent) << std::hexfloat << x << " to " << count << " digits";
        ++compared;
    }
#else
    GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with";
#endif
}

} // namespace
