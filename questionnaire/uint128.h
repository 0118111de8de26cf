#pragma once

#include <cstdint>

// Unsigned 128-bit integers, with just the operations the tenth rounding
// needs. Written out in 64-bit halves because 32-bit targets have no
// built-in 128-bit type; every compiler then runs the same code.
namespace questionnaire {

class UInt128 {
public:
    constexpr UInt128(std::uint64_t low = 0) : high_(0), low_(low) {}

    // The full product of two 64-bit numbers.
    static constexpr UInt128 Product(std::uint64_t a, std::uint64_t b)
    {
        const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
        const std::uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
        const std::uint64_t low = a0 * b0;
        const std::uint64_t middle1 = a1 * b0 + (low >> 32);
        const std::uint64_t middle2 = a0 * b1 + (middle1 & 0xffffffffu);
        UInt128 result;
        result.low_ = (middle2 << 32) | (low & 0xffffffffu);
        result.high_ = a1 * b1 + (middle1 >> 32) + (middle2 >> 32);
        return result;
    }

    constexpr std::uint64_t High() const { return high_; }
    constexpr std::uint64_t Low() const { return low_; }
    constexpr bool IsZero() const { return high_ == 0 && low_ == 0; }
    constexpr bool IsOdd() const { return (low_ & 1) != 0; }

    constexpr int BitLength() const
    {
        int length = 0;
        for (UInt128 value = *this; !value.IsZero(); value = value >> 1)
            ++length;
        return length;
    }

    // Shifts of 0 to 127 bits.
    constexpr UInt128 operator<<(int shift) const
    {
        if (shift == 0)
            return *this;
        if (shift >= 64)
            return Make(low_ << (shift - 64), 0);
        return Make((high_ << shift) | (low_ >> (64 - shift)), low_ << shift);
    }

    constexpr UInt128 operator>>(int shift) const
    {
        if (shift == 0)
            return *this;
        if (shift >= 64)
            return Make(0, high_ >> (shift - 64));
        return Make(high_ >> shift, (low_ >> shift) | (high_ << (64 - shift)));
    }

    // True when any of the lowest `count` bits (0 to 127) is set.
    constexpr bool AnyBitBelow(int count) const
    {
        if (count == 0)
            return false;
        if (count >= 64)
            return low_ != 0 || (count > 64 && (high_ << (128 - count)) != 0);
        return (low_ << (64 - count)) != 0;
    }

    constexpr UInt128 PlusOne() const { return Make(low_ == ~std::uint64_t{0} ? high_ + 1 : high_, low_ + 1); }

    // Quotient and remainder by a divisor below 2^63, bit by bit.
    struct Division;
    constexpr Division DividedBy(std::uint64_t divisor) const;

private:
    static constexpr UInt128 Make(std::uint64_t high, std::uint64_t low)
    {
        UInt128 value;
        value.high_ = high;
        value.low_ = low;
        return value;
    }

    std::uint64_t high_;
    std::uint64_t low_;
};

struct UInt128::Division {
    UInt128 quotient;
    std::uint64_t remainder;
};

constexpr UInt128::Division UInt128::DividedBy(std::uint64_t divisor) const
{
    Division result{UInt128{}, 0};
    for (int bit = 127; bit >= 0; --bit) {
        // remainder < divisor < 2^63, so doubling it cannot overflow.
        result.remainder = (result.remainder << 1) | ((*this >> bit).low_ & 1);
        result.quotient = result.quotient << 1;
        if (result.remainder >= divisor) {
            result.remainder -= divisor;
            result.quotient = Make(result.quotient.high_, result.quotient.low_ | 1);
        }
    }
    return result;
}

} // namespace questionnaire
