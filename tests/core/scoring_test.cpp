/*
 * Checks the scoring arithmetic from raw yes counts to the finished text. The share tests fill a
 * TTestState with counts, let ComputeShares turn them into percentages in place, and compare the
 * exact doubles and the text from ResultText with values worked out in whole numbers. The order
 * matters, because the same fields hold counts before ComputeShares and percentages after it. The
 * later groups call RoundToTenth, FormatNumber and QuestionLabelText on their own, also with
 * inputs no pass can yield, such as infinities, subnormals and numbers beyond 2^52.
 */
#include "questionnaire/scoring.h"

#include "exact_shares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using questionnaire::ComputeShares;
using questionnaire::FormatNumber;
using questionnaire::IsZeroTotal;
using questionnaire::QuestionLabelText;
using questionnaire::ResultText;
using questionnaire::RoundToTenth;
using questionnaire_test::ExactTenths;
using questionnaire_test::ExpectedResultText;
using questionnaire_test::TenthsText;

// The double a number of tenths should come back as.
double TenthsValue(int tenths)
{
    // The cast needs tenths >= 0, as a negative count would wrap to a huge one. Tests of negative
    // shares therefore negate the result instead of the argument.
    return questionnaire_test::TenthsTimesF(static_cast<std::uint64_t>(tenths));
}

// The total is passed in and not summed from the scores, so a case can pair scores with a total
// they do not add up to, such as 1 of 80 next to three blocks of 20.
TTestState StateWith(int total, const std::array<int, 4>& scores)
{
    TTestState state;
    state.RunningTotal = total;
    state.Choleric = scores[0];
    state.Sanguine = scores[1];
    state.Phlegmatic = scores[2];
    state.Melancholic = scores[3];
    return state;
}

// ---------------------------------------------------------------------------
// Every share a pass can produce: each total from 1 to 80 with each block
// score from 0 to min(20, total), with both decimal separators.

class ShareOfEveryTotal : public testing::TestWithParam<std::tuple<int, std::string_view>> {};

TEST_P(ShareOfEveryTotal, IsTheNearestTenthWithHalvesDown)
{
    const auto [total, separator] = GetParam();
    const int highest = std::min(20, total);
    for (int score = 0; score <= highest; ++score) {
        // Each entry stays within 0 to highest, whatever the score. For total 80 and score 5 the
        // four are 5, 15, 2 and 35 % 21 = 14. Their sum need not be the total, since each share
        // depends only on its own score and the total.
        SCOPED_TRACE(testing::Message() << "score " << score << " of total " << total);
        // Four different scores, so that a mix-up between the fields shows.
        const std::array<int, 4> scores = {score, highest - score, score / 2, (7 * score) % (highest + 1)};
        TTestState state = StateWith(total, scores);
        ASSERT_FALSE(IsZeroTotal(state));
        // Overwrites the four counts with their percentages, so the expected values below come
        // from the scores array and not from the state.
        ComputeShares(state);

        const std::array<double, 4> shares = {state.Choleric, state.Sanguine, state.Phlegmatic, state.Melancholic};
        for (std::size_t block = 0; block < 4; ++block) {
            const int tenths = ExactTenths(scores[block], total);
            EXPECT_EQ(FormatNumber(shares[block], separator), TenthsText(tenths, separator)) << "block " << block + 1;
            // Compares the double itself, which the text cannot do: FormatNumber writes 15
            // significant digits and so hides an error in the last bit.
            EXPECT_EQ(shares[block], TenthsValue(tenths)) << "block " << block + 1;
        }
        EXPECT_EQ(state.RunningTotal, total) << "the total is left as it was";

        // ResultText gets the state after ComputeShares, as it prints the fields as percentages.
        EXPECT_EQ(ResultText(state, separator), ExpectedResultText(scores, total, separator));
    }
}

// Range leaves out its end, so the totals are 1 to 80; with two separators that makes 160
// instances.
INSTANTIATE_TEST_SUITE_P(AllTotals, ShareOfEveryTotal,
                         testing::Combine(testing::Range(1, 81),
                                          testing::Values(std::string_view(","), std::string_view("."))),
                         [](const auto& row) {
                             // Gives names such as Total16Comma. The separator is spelled out
                             // because a test name may hold only letters, digits and underscores.
                             return "Total" + std::to_string(std::get<0>(row.param)) +
                                    (std::get<1>(row.param) == "," ? "Comma" : "Point");
                         });

// A share is a half when 2000 * score / total is an odd whole number. 2000 is 16 * 125, so the
// total has to bring at least the factor 16 to cancel it.
TEST(ShareRounding, ExactHalvesOccurOnlyForTotalsThatAreMultiplesOfSixteen)
{
    // The reason the "halves down" rule matters only for these totals; the
    // table above covers every total either way.
    for (int total = 1; total <= 80; ++total) {
        bool anyHalf = false;
        for (int score = 0; score <= std::min(20, total); ++score) {
            // For 3 of 16 the remainder of 3000 / 16 is 8, and twice that is the total: 187.5
            // tenths. A score of 0 leaves remainder 0 and never counts as a half.
            anyHalf = anyHalf || 2 * ((1000 * score) % total) == total;
        }
        EXPECT_EQ(anyHalf, total % 16 == 0) << "total " << total;
    }
}

// ---------------------------------------------------------------------------
// The result texts of the questionnaire's own examples.

struct ResultCase {
    // Becomes part of the test's name, so letters and digits only, and different for each row.
    const char* name;
    std::array<int, 4> scores;
    int total; // the sum of the scores wherever a pass can produce them
    std::string_view separator;
    std::string_view expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the struct as raw bytes.
void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultTextExample : public testing::TestWithParam<ResultCase> {};

TEST_P(ResultTextExample, ReadsExactly)
{
    const ResultCase& c = GetParam();
    TTestState state = StateWith(c.total, c.scores);
    ComputeShares(state);
    EXPECT_EQ(ResultText(state, c.separator), c.expected);
    // Ties the helper to the literal texts. Other tests rely on ExpectedResultText alone, so a
    // mistake in its wording would show here.
    EXPECT_EQ(ResultText(state, c.separator), ExpectedResultText(c.scores, c.total, c.separator));
}

// The expected texts are written out in full. For 1 of 61, 1000 / 61 is 16 with remainder 24, and
// 48 < 61 keeps 1,6; for 20 of 61, 20000 / 61 is 327 with remainder 53, and 106 > 61 lifts it to
// 32,8.
INSTANTIATE_TEST_SUITE_P(Examples, ResultTextExample,
                         testing::Values(ResultCase{"SevenFiveFourFour",
                                                    {7, 5, 4, 4},
                                                    20,
                                                    ",",
                                                    "Ваш темперамет:\rна 35% холерический\rна 25% сангвинический\r"
                                                    "на 20% флегматический\rна 20% меланхолический"},
                                         ResultCase{"SingleYesInBlockOne",
                                                    {1, 0, 0, 0},
                                                    1,
                                                    ",",
                                                    "Ваш темперамет:\rна 100% холерический\rна 0% сангвинический\r"
                                                    "на 0% флегматический\rна 0% меланхолический"},
                                         ResultCase{"AllYes",
                                                    {20, 20, 20, 20},
                                                    80,
                                                    ".",
                                                    "Ваш темперамет:\rна 25% холерический\rна 25% сангвинический\r"
                                                    "на 25% флегматический\rна 25% меланхолический"},
                                         ResultCase{"OneYesInBlocksOneToThreeComma",
                                                    {1, 1, 1, 0},
                                                    3,
                                                    ",",
                                                    "Ваш темперамет:\rна 33,3% холерический\rна 33,3% сангвинический\r"
                                                    "на 33,3% флегматический\rна 0% меланхолический"},
                                         ResultCase{"OneYesInBlocksOneToThreePoint",
                                                    {1, 1, 1, 0},
                                                    3,
                                                    ".",
                                                    "Ваш темперамет:\rна 33.3% холерический\rна 33.3% сангвинический\r"
                                                    "на 33.3% флегматический\rна 0% меланхолический"},
                                         ResultCase{"ThreeOfSixteen",
                                                    {3, 13, 0, 0},
                                                    16,
                                                    ",",
                                                    "Ваш темперамет:\rна 18,7% холерический\rна 81,2% сангвинический\r"
                                                    "на 0% флегматический\rна 0% меланхолический"},
                                         // A block of 20 cannot hold 1 of 80 yes answers in a real pass, but
                                         // the share of 1 in 80 is the smallest exact half there is.
                                         ResultCase{"OneOfEighty",
                                                    {1, 20, 20, 20},
                                                    80,
                                                    ",",
                                                    "Ваш темперамет:\rна 1,2% холерический\rна 25% сангвинический\r"
                                                    "на 25% флегматический\rна 25% меланхолический"},
                                         ResultCase{"OneOfEightyPoint",
                                                    {1, 20, 20, 20},
                                                    80,
                                                    ".",
                                                    "Ваш темперамет:\rна 1.2% холерический\rна 25% сангвинический\r"
                                                    "на 25% флегматический\rна 25% меланхолический"},
                                         ResultCase{"OneOfSixtyOne",
                                                    {1, 20, 20, 20},
                                                    61,
                                                    ",",
                                                    "Ваш темперамет:\rна 1,6% холерический\rна 32,8% сангвинический\r"
                                                    "на 32,8% флегматический\rна 32,8% меланхолический"}),
                         [](const testing::TestParamInfo<ResultCase>& row) { return std::string(row.param.name); });

// A fresh state counts as zero without any set-up, and a single yes is enough to end that.
TEST(ZeroTotal, IsRecognisedOnlyWhenNothingWasAnsweredYes)
{
    TTestState state;
    EXPECT_TRUE(IsZeroTotal(state));
    state.RunningTotal = 1.0;
    EXPECT_FALSE(IsZeroTotal(state));
    EXPECT_EQ(questionnaire::UntruthfulAnswersNotice, "Вы неправдиво отвечали на вопросы");
}

// ---------------------------------------------------------------------------
// RoundToTenth on its own.

struct HalfCase {
    // A multiple of a quarter, so the double holds it exactly and the half is a true one.
    double share;
    int tenths;       // the lower tenth
    const char* text; // with a comma
};

void PrintTo(const HalfCase& c, std::ostream* out)
{
    *out << c.share;
}

class ExactHalf : public testing::TestWithParam<HalfCase> {};

// The halves go down because f is slightly more than a tenth: 18.75 / f falls just short of 187.5,
// so the nearest whole number is 187.
TEST_P(ExactHalf, GoesToTheLowerTenth)
{
    const HalfCase& c = GetParam();
    const double rounded = RoundToTenth(c.share);
    EXPECT_EQ(rounded, TenthsValue(c.tenths));
    EXPECT_EQ(FormatNumber(rounded, ","), c.text);
    EXPECT_EQ(RoundToTenth(-c.share), -rounded);
}

// 18.75 and 43.75 are the telling rows: a quotient rounded to exactly 187.5 or 437.5 would go to
// the even 188 or 438. In the other rows the lower tenth is even, so ties to even would give the
// same answer.
INSTANTIATE_TEST_SUITE_P(Shares, ExactHalf,
                         testing::Values(HalfCase{18.75, 187, "18,7"}, HalfCase{6.25, 62, "6,2"},
                                         HalfCase{1.25, 12, "1,2"}, HalfCase{43.75, 437, "43,7"},
                                         HalfCase{56.25, 562, "56,2"}, HalfCase{81.25, 812, "81,2"}));

// Doubles whose quotient by f lies within half a unit of the 64th bit of a
// half-integer, so that the rounding to a 64-bit significand decides the
// tenth; their tenths were worked out with exact fractions. (0.75 shows the
// same with 53 bits: a double quotient would give 0.8.)
struct SignificandCase {
    double x;
    int tenths;
};

// 17 significant digits tell any two doubles apart, which matters for values chosen for their last
// bits.
void PrintTo(const SignificandCase& c, std::ostream* out)
{
    *out << std::setprecision(17) << c.x;
}

class QuotientSignificand : public testing::TestWithParam<SignificandCase> {};

TEST_P(QuotientSignificand, HasSixtyFourBits)
{
    EXPECT_EQ(RoundToTenth(GetParam().x), TenthsValue(GetParam().tenths));
    EXPECT_EQ(RoundToTenth(-GetParam().x), -TenthsValue(GetParam().tenths));
}

// The rows pull both ways: 410.35 goes down to 4103 and 818.45 up to 8185. Treating them as exact
// ties to even would give 4104 and 8184, so no simple rule for halves passes all four.
INSTANTIATE_TEST_SUITE_P(NearHalves, QuotientSignificand,
                         testing::Values(SignificandCase{0.75, 7}, SignificandCase{410.35, 4103},
                                         SignificandCase{818.45, 8185}, SignificandCase{819.95, 8200}));

TEST(RoundToTenth, WholeAndTenthValuesComeBackAsTheirTenth)
{
    for (int tenths = 0; tenths <= 100000; ++tenths) {
        const double nearest = tenths / 10.0; // the double nearest tenths/10
        // The result need not be the input: it is a multiple of f, not the double nearest the
        // tenth. For 3 tenths, 0.3 comes back as 0.30000000000000004. ASSERT stops at the first
        // failure instead of reporting up to 100001 of them.
        ASSERT_EQ(RoundToTenth(nearest), TenthsValue(tenths)) << tenths << " tenths";
    }
}

TEST(RoundToTenth, PassesNonFiniteValuesAndZerosThrough)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(RoundToTenth(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundToTenth(Infinity), Infinity);
    EXPECT_EQ(RoundToTenth(-Infinity), -Infinity);
    EXPECT_EQ(RoundToTenth(0.0), 0.0);
    // 0.0 == -0.0 holds, so the sign of a zero has to be read with signbit.
    EXPECT_FALSE(std::signbit(RoundToTenth(0.0)));
    EXPECT_TRUE(std::signbit(RoundToTenth(-0.0)));
}

TEST(RoundToTenth, ValuesBelowAHalfTenthBecomeZeroWithTheirSign)
{
    // Starts with the smallest subnormal and the smallest normal double, where code that takes the
    // exponent apart meets its limits.
    const double tiny[] = {std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           1e-300,
                           1e-10,
                           0.01,
                           0.049,
                           0.05}; // exactly half of f, so the quotient is a tie and goes to 0
    for (double x : tiny) {
        EXPECT_EQ(RoundToTenth(x), 0.0) << x;
        EXPECT_FALSE(std::signbit(RoundToTenth(x))) << x;
        EXPECT_EQ(RoundToTenth(-x), 0.0) << x;
        EXPECT_TRUE(std::signbit(RoundToTenth(-x))) << x;
    }
    // The other side of the tie: 0.051 / f is about 0.51, which rounds to one tenth, and 1 * f is
    // the literal 0.1 exactly.
    EXPECT_EQ(RoundToTenth(0.051), 0.1);
}

TEST(RoundToTenth, LeavesDoublesFromTwoToTheFiftySecondAsTheyAre)
{
    // From 2^52, the first entry, doubles are whole numbers, so there is no tenth left to round.
    // The second entry is the very next double. 9007199254740993 is 2^53 + 1, which no double
    // holds, so the literal itself becomes 2^53.
    const double huge[] = {
        4503599627370496.0, 4503599627370497.0, 9007199254740993.0, 1e20, 1e300, std::numeric_limits<double>::max()};
    for (double x : huge) {
        EXPECT_EQ(RoundToTenth(x), x) << x;
        EXPECT_EQ(RoundToTenth(-x), -x) << x;
    }
}

TEST(RoundToTenth, WholeNumbersBelowTwoToTheFortyNineStayWhole)
{
    // Below 2^49 the excess of f over a tenth is too small to move a whole
    // number off itself.
    for (double x = 1.0; x < 562949953421312.0; x = x * 3.0 + 1.0) {
        // x runs through 1, 4, 13, 40, 121 and so on. Even the step that ends the loop stays below
        // 2^51, so each x is an exact whole number.
        EXPECT_EQ(RoundToTenth(x), x) << x;
    }
}

// ---------------------------------------------------------------------------
// FormatNumber.

struct FormatCase {
    double value;
    // Text of any length, not a single character; the row with "<>" relies on that.
    std::string_view separator;
    std::string_view expected;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << std::setprecision(17) << c.value << " with '" << c.separator << "'";
}

class FormatNumberCase : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberCase, WritesFifteenSignificantDigitsInFixedPoint)
{
    EXPECT_EQ(FormatNumber(GetParam().value, GetParam().separator), GetParam().expected);
}

// Leading zeros are not significant, so 1/3 shows fifteen threes, while 123456789012345.6 has used
// up its fifteen digits before the point and rounds to a whole number. Trailing zeros and an
// unneeded separator are dropped, and large or tiny values get no exponent. The -0.0 row matters
// because RoundToTenth keeps the sign of a zero, which must not reach the text.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberCase,
    testing::Values(FormatCase{25.0, ",", "25"}, FormatCase{0.0, ",", "0"}, FormatCase{-0.0, ",", "0"},
                    FormatCase{100.0, ",", "100"}, FormatCase{1.0, ".", "1"}, FormatCase{81.0, ",", "81"},
                    FormatCase{18.7, ",", "18,7"}, FormatCase{18.7, ".", "18.7"}, FormatCase{33.3, ",", "33,3"},
                    FormatCase{0.5, ",", "0,5"}, FormatCase{-2.5, ",", "-2,5"}, FormatCase{-100.0, ".", "-100"},
                    FormatCase{1.0 / 3.0, ",", "0,333333333333333"}, FormatCase{2.0 / 3.0, ",", "0,666666666666667"},
                    FormatCase{0.1 + 0.2, ",", "0,3"},                // 0.30000000000000004
                    FormatCase{18.700000000000003, ",", "18,7"},      // a last-bit excess
                    FormatCase{std::nextafter(10.0, 0.0), ",", "10"}, // carries into a new digit
                    FormatCase{123456789012345.6, ",", "123456789012346"},
                    FormatCase{1e20, ",", "100000000000000000000"}, FormatCase{0.00015, ",", "0,00015"},
                    FormatCase{1.5e-7, ".", "0.00000015"}, FormatCase{12.5, "<>", "12<>5"},
                    FormatCase{std::numeric_limits<double>::quiet_NaN(), ",", "NAN"},
                    FormatCase{std::numeric_limits<double>::infinity(), ",", "INF"},
                    FormatCase{-std::numeric_limits<double>::infinity(), ",", "-INF"}));

TEST(FormatNumber, ShowsEveryPossibleShareWithItsTenthOnly)
{
    // Whatever its last bit, a rounded share reads as its tenth.
    for (int tenths = 0; tenths <= 1000; ++tenths) {
        const double share = TenthsValue(tenths);
        ASSERT_EQ(FormatNumber(share, ","), TenthsText(tenths, ",")) << tenths << " tenths";
        // Zero is left out because its neighbour is the smallest subnormal, a number with
        // significant digits of its own and not a share with a last-bit error.
        if (tenths > 0) {
            // The second argument of nextafter only gives the direction: 1000.0 lies above every
            // share, 0.0 below those tested here.
            ASSERT_EQ(FormatNumber(std::nextafter(share, 1000.0), ","), TenthsText(tenths, ","));
            ASSERT_EQ(FormatNumber(std::nextafter(share, 0.0), ","), TenthsText(tenths, ","));
        }
    }
}

TEST(FormatNumber, DoesNotFollowTheCLibraryLocale)
{
    // A windowed program switches the C library to the user's settings; the
    // separator must still be the one passed in.
    const char* const commaLocales[] = {"ru_RU.UTF-8", "ru_RU.utf8",  "de_DE.UTF-8",
                                        "de_DE.utf8",  "fr_FR.UTF-8", "fr_FR.utf8"};
    // With a null pointer setlocale only reports the current setting. The text is copied because
    // later calls to setlocale may overwrite the buffer it returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : commaLocales) {
        // A failed call returns null and changes nothing, so the loop can try one name after
        // another. Names differ between systems, hence the two spellings of each.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        // Nothing needs restoring here, since no call above succeeded.
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // The texts are made while the comma locale is active and checked only after the old one is
    // back, so a failed check cannot leave the changed locale to later tests.
    const std::string point = FormatNumber(18.7, ".");
    const std::string comma = FormatNumber(33.3, ",");
    const std::string question = QuestionLabelText(12.0, ".");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(point, "18.7") << chosen;
    EXPECT_EQ(comma, "33,3") << chosen;
    EXPECT_EQ(question, "Ворос №12") << chosen;
}

TEST(QuestionLabelText, IsTheLabelFollowedByTheNumber)
{
    EXPECT_EQ(QuestionLabelText(1.0, ","), "Ворос №1");
    // Goes one past the 80 statements because the flow's step stands at 81 after the last answer.
    // The number is passed as a double and must still read as a whole number, with no separator.
    for (int number = 0; number <= 81; ++number) {
        EXPECT_EQ(QuestionLabelText(number, ","), "Ворос №" + std::to_string(number));
    }
}

} // namespace
