// The 128-bit arithmetic under the tenth rounding, checked on values whose
// results are known exactly: products of 64-bit numbers, divisions that
// undo them, and shifts across the boundary of the two halves.
#include "questionnaire/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using questionnaire::UInt128;

constexpr std::uint64_t Max64 = ~std::uint64_t{0};
// 2^55 / 10 is 3602879701896396.8, so the nearest whole number ends in 397.
constexpr std::uint64_t TenthSignificand = 3602879701896397; // the double nearest 0.1, times 2^55

struct ProductCase {
    std::uint64_t a, b, high, low;
};

class Products : public testing::TestWithParam<ProductCase> {};

TEST_P(Products, HoldEveryBitOfTheResult)
{
    const ProductCase c = GetParam();
    const UInt128 product = UInt128::Product(c.a, c.b);
    EXPECT_EQ(product.High(), c.high);
    EXPECT_EQ(product.Low(), c.low);
    // Multiplication commutes, so swapping the factors must give the same high half.
    EXPECT_EQ(UInt128::Product(c.b, c.a).High(), c.high);
}

INSTANTIATE_TEST_SUITE_P(UInt128, Products,
                         testing::Values(ProductCase{0, Max64, 0, 0}, ProductCase{1, Max64, 0, Max64},
                                         // (2^64 - 1)^2 = 2^128 - 2^65 + 1
                                         ProductCase{Max64, Max64, Max64 - 1, 1},
                                         // 2^32 * 2^32 carries exactly into the high half
                                         ProductCase{std::uint64_t{1} << 32, std::uint64_t{1} << 32, 1, 0},
                                         // (2^32 + 1)(2^32 - 1) = 2^64 - 1
                                         ProductCase{(std::uint64_t{1} << 32) + 1, (std::uint64_t{1} << 32) - 1, 0,
                                                     Max64},
                                         // 0xffffffff * 0xffffffff = 0xfffffffe00000001
                                         ProductCase{0xffffffffu, 0xffffffffu, 0, 0xfffffffe00000001u}));

// The remainder has to stay below the divisor, or the quotient would come out larger than factor
// and the expectations would not hold.
struct DivisionCase {
    std::uint64_t factor;
    std::uint64_t divisor;
    std::uint64_t remainder; // added to factor * divisor; below divisor
};

class Divisions : public testing::TestWithParam<DivisionCase> {};

TEST_P(Divisions, UndoAProductPlusARemainder)
{
    const DivisionCase c = GetParam();
    UInt128 dividend = UInt128::Product(c.factor, c.divisor);
    // Adds the remainder one step at a time, so the cases keep it small. For {123456789, 3, 2} the
    // product 370370367 becomes 370370369, which divides back into 123456789 with 2 left over.
    for (std::uint64_t i = 0; i < c.remainder; ++i)
        dividend = dividend.PlusOne();
    const UInt128::Division division = dividend.DividedBy(c.divisor);
    // The dividend is less than (factor + 1) * divisor, so the quotient is factor itself and fits
    // in the low half.
    EXPECT_EQ(division.quotient.High(), 0u);
    EXPECT_EQ(division.quotient.Low(), c.factor);
    EXPECT_EQ(division.remainder, c.remainder);
}

// The last two cases are the small ends: a dividend equal to its divisor, and a dividend of 9
// below the divisor 10, which gives quotient 0 and remainder 9.
INSTANTIATE_TEST_SUITE_P(UInt128, Divisions,
                         testing::Values(DivisionCase{Max64, TenthSignificand, 0},
                                         DivisionCase{Max64, TenthSignificand, 7},
                                         DivisionCase{TenthSignificand, TenthSignificand, 0},
                                         DivisionCase{123456789, 3, 2}, DivisionCase{Max64, 1, 0},
                                         DivisionCase{1, (std::uint64_t{1} << 62) + 1, 0}, DivisionCase{0, 10, 9}));

TEST(UInt128, ShiftsCrossTheHalvesAndComeBack)
{
    const UInt128 value = UInt128::Product(0x0123456789abcdefu, 0xfedcba9876543210u);
    // Shifts stay between 1 and 63 because the checks below also shift plain 64-bit numbers, where
    // 64 or more is undefined.
    for (int shift : {1, 7, 31, 32, 63}) {
        // Going right, the lowest bits of the high half pass into the low half and must return;
        // the lowest bits of the low half drop out and come back as zeros. With shift 7 the mask
        // below is 127.
        const UInt128 back = (value >> shift) << shift;
        EXPECT_EQ(back.High(), value.High()) << shift;
        EXPECT_EQ(back.Low() >> shift, value.Low() >> shift) << shift;
        EXPECT_EQ(back.Low() & ((std::uint64_t{1} << shift) - 1), 0u) << shift;
    }
    EXPECT_EQ((UInt128(1) << 64).High(), 1u);
    EXPECT_EQ((UInt128(1) << 127).High(), std::uint64_t{1} << 63);
    EXPECT_EQ((UInt128(1) << 127 >> 127).Low(), 1u);
    // 5 << 70 sets bits 70 and 72, both in the high half, so the way back crosses the whole
    // boundary.
    EXPECT_EQ((UInt128(5) << 70 >> 70).Low(), 5u);
    EXPECT_EQ(UInt128(Max64).PlusOne().High(), 1u);
    EXPECT_EQ(UInt128(Max64).PlusOne().Low(), 0u);
}

TEST(UInt128, BitLengthAndLowBits)
{
    EXPECT_EQ(UInt128(0).BitLength(), 0);
    EXPECT_EQ(UInt128(1).BitLength(), 1);
    EXPECT_EQ(UInt128(Max64).BitLength(), 64);
    // The length is the index of the highest set bit plus one, hence 116 for bit 115.
    EXPECT_EQ((UInt128(1) << 115).BitLength(), 116);

    const UInt128 bit70 = UInt128(1) << 70;
    // AnyBitBelow(n) covers bits 0 to n - 1: none for 0, and bit 70 only from n = 71.
    EXPECT_FALSE(bit70.AnyBitBelow(0));
    EXPECT_FALSE(bit70.AnyBitBelow(64));
    EXPECT_FALSE(bit70.AnyBitBelow(70));
    EXPECT_TRUE(bit70.AnyBitBelow(71));
    EXPECT_TRUE(UInt128(1).AnyBitBelow(1));
    // Bit 63 is the top of the low half and bit 64 the bottom of the high half, so this pair pins
    // the limit at the boundary.
    EXPECT_TRUE((UInt128(1) << 63).AnyBitBelow(64));
    EXPECT_FALSE((UInt128(1) << 64).AnyBitBelow(64));
}

} // namespace
