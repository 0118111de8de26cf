// Checks the integer arithmetic of the scoring against the same steps done
// with an x87 long double (64-bit significand). Only meaningful where long
// double is that format; elsewhere these tests are skipped.

#include "questionnaire/scoring.h"

#include "exact_shares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <random>

namespace {

using questionnaire::ComputeShares;
using questionnaire::RoundToTenth;

constexpr bool ExtendedLongDouble = LDBL_MANT_DIG == 64;

#define SKIP_WITHOUT_EXTENDED_LONG_DOUBLE()                                                                            \
    if (!ExtendedLongDouble)                                                                                           \
    GTEST_SKIP() << "long double has no 64-bit significand here"

// f, the double nearest 0.1, widened without change.
const long double Tenth = static_cast<long double>(0.1);

// The whole number of tenths x comes to: x / f with a 64-bit significand,
// rounded ties to even.
long double ExtendedTenths(double x)
{
    return std::nearbyint(static_cast<long double>(x) / Tenth);
}

// n * f rounded once to double, for a whole number n below 2^64.
double ProductRoundedOnce(long double n)
{
    return questionnaire_test::TenthsTimesF(static_cast<std::uint64_t>(n));
}

// x87 reference of the rounding: the quotient and its rounding in long
// double, then n * f rounded once to double. (A long double product rounded
// again to double could differ in the last bit once n has more than 12 bits.)
double ReferenceRoundToTenth(double x)
{
    return ProductRoundedOnce(ExtendedTenths(x));
}

// A share as the x87 computes it: score / total * 100 with a 64-bit
// significand, then rounded to double.
double ExtendedShare(int score, int total)
{
    return static_cast<double>(static_cast<long double>(score) / static_cast<long double>(total) * 100.0L);
}

TEST(ExtendedPrecision, EveryShareIsTheQuotientRoundedOnce)
{
    SKIP_WITHOUT_EXTENDED_LONG_DOUBLE();
    for (int total = 1; total <= 80; ++total) {
        for (int score = 0; score <= std::min(20, total); ++score) {
            const double once = 100.0 * score / total;
            ASSERT_EQ(once, ExtendedShare(score, total)) << score << " of " << total;
        }
    }
}

TEST(ExtendedPrecision, EveryRoundedShareMatchesTheX87Computation)
{
    SKIP_WITHOUT_EXTENDED_LONG_DOUBLE();
    for (int total = 1; total <= 80; ++total) {
        for (int score = 0; score <= std::min(20, total); ++score) {
            TTestState state;
            state.RunningTotal = total;
            state.Choleric = score;
            ComputeShares(state);
            // Every step as the x87 does it, the product included: with at
            // most 1000 tenths it is exact in long double.
            const long double tenths = ExtendedTenths(ExtendedShare(score, total));
            const double expected = static_cast<double>(tenths * Tenth);
            ASSERT_EQ(state.Choleric, expected) << score << " of " << total;
        }
    }
}

TEST(ExtendedPrecision, ProductOfUpToAThousandTenthsNeedsNoSecondRounding)
{
    SKIP_WITHOUT_EXTENDED_LONG_DOUBLE();
    // So for shares the x87 product rounded to double and the reference's
    // single rounding are the same thing.
    for (int tenths = 0; tenths <= 1000; ++tenths) {
        const auto n = static_cast<long double>(tenths);
        const long double product = n * Tenth;
        ASSERT_EQ(std::fma(n, Tenth, -product), 0.0L) << tenths << " tenths: product not exact";
        ASSERT_EQ(static_cast<double>(product), ProductRoundedOnce(n)) << tenths << " tenths";
    }
}

TEST(ExtendedPrecision, EverySixteenthOfATenthUpToAThousandMatches)
{
    SKIP_WITHOUT_EXTENDED_LONG_DOUBLE();
    // k / 160 holds every exact half of a tenth and the values around them.
    for (int k = 0; k <= 160000; ++k) {
        const double x = k / 160.0;
        ASSERT_EQ(RoundToTenth(x), ReferenceRoundToTenth(x)) << k << "/160";
        ASSERT_EQ(RoundToTenth(-x), -ReferenceRoundToTenth(x)) << "-" << k << "/160";
    }
}

TEST(ExtendedPrecision, RandomDoublesUpToAThousandMatch)
{
    SKIP_WITHOUT_EXTENDED_LONG_DOUBLE();
    constexpr std::uint64_t Seed = 20240611;
    SCOPED_TRACE(testing::Message() << "seed " << Seed);
    std::mt19937_64 generator(Seed);
    std::uniform_real_distribution<double> value(0.0, 1000.0);
    for (int i = 0; i < 300000; ++i) {
        const double x = value(generator);
        ASSERT_EQ(RoundToTenth(x), ReferenceRoundToTenth(x))
            << "x = " << std::hexfloat << x << " (" << std::setprecision(17) << std::defaultfloat << x << ")";
    }
}

TEST(ExtendedPrecision, RandomDoublesOfEveryMagnitudeBelowTwoToTheFortyNineMatch)
{
    SKIP_WITHOUT_EXTENDED_LONG_DOUBLE();
    // Below 2^49 the number of tenths stays under 2^53, so the reference can
    // multiply back in double.
    constexpr std::uint64_t Seed = 7741;
    SCOPED_TRACE(testing::Message() << "seed " << Seed);
    std::mt19937_64 generator(Seed);
    std::uniform_int_distribution<int> exponent(-1074, 48);
    std::uniform_int_distribution<std::uint64_t> fractionBits(0, (std::uint64_t{1} << 52) - 1);
    for (int i = 0; i < 300000; ++i) {
        const double x =
            std::ldexp(1.0 + std::ldexp(static_cast<double>(fractionBits(generator)), -52), exponent(generator));
        ASSERT_EQ(RoundToTenth(x), ReferenceRoundToTenth(x))
            << "x = " << std::hexfloat << x << " (" << std::setprecision(17) << std::defaultfloat << x << ")";
    }
}

} // namespace
