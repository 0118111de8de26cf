#include "questionnaire/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace questionnaire {
namespace {

// A whole number of up to 82 * 32 bits, least significant limb first. The
// largest needed is the significand of the smallest subnormal scaled to a
// whole number of decimal units: below 2^53 * 5^1074 < 2^2547.
class Natural {
public:
    explicit Natural(std::uint64_t value)
    {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = limbs_[1] != 0 ? 2 : 1;
    }

    bool IsZero() const { return size_ == 1 && limbs_[0] == 0; }

    void MultiplyBy(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
        }
    }

    void MultiplyByPowerOfTwo(int power)
    {
        for (; power >= 31; power -= 31) {
            MultiplyBy(std::uint32_t{1} << 31);
        }
        MultiplyBy(std::uint32_t{1} << power);
    }

    void MultiplyByPowerOfFive(int power)
    {
        constexpr std::uint32_t FiveToTheThirteenth = 1220703125; // the largest power of five below 2^32
        for (; power >= 13; power -= 13) {
            MultiplyBy(FiveToTheThirteenth);
        }
        for (; power > 0; --power) {
            MultiplyBy(5);
        }
    }

    // Divides in place and returns the remainder.
    std::uint32_t DivideBy(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t dividend = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(dividend / divisor);
            remainder = dividend % divisor;
        }
        while (size_ > 1 && limbs_[size_ - 1] == 0) {
            --size_;
        }
        return static_cast<std::uint32_t>(remainder);
    }

    // All decimal digits, most significant first, without leading zeros.
    std::string Digits() const
    {
        constexpr std::uint32_t Billion = 1000000000;
        Natural rest = *this;
        std::string reversed;
        do {
            std::uint32_t group = rest.DivideBy(Billion);
            for (int digit = 0; digit < 9; ++digit) {
                reversed += static_cast<char>('0' + group % 10);
                group /= 10;
            }
        } while (!rest.IsZero());
        reversed.erase(reversed.find_last_not_of('0') + 1);
        return std::string(reversed.rbegin(), reversed.rend());
    }

private:
    std::array<std::uint32_t, 82> limbs_{};
    std::size_t size_;
};

// A double's exact value as digits * 10^power, digits a whole number.
struct ExactDecimal {
    std::string digits;
    int power;
};

ExactDecimal ExactDecimalOf(double x)
{
    constexpr int FractionBits = 52;
    constexpr int ExponentBias = 1023 + FractionBits;
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof x);
    std::memcpy(&bits, &x, sizeof bits); // std::bit_cast is missing from some standard libraries
    const auto biasedExponent = static_cast<int>((bits >> FractionBits) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << FractionBits) - 1);
    int exponent = 1 - ExponentBias; // subnormals
    if (biasedExponent != 0) {
        significand |= std::uint64_t{1} << FractionBits;
        exponent = biasedExponent - ExponentBias;
    }
    // |x| = significand * 2^exponent; dropping factors of two keeps the
    // numbers below small for the values the program shows.
    const int trailingZeros = std::countr_zero(significand);
    significand >>= trailingZeros;
    exponent += trailingZeros;

    Natural value(significand);
    if (exponent >= 0) {
        value.MultiplyByPowerOfTwo(exponent);
        return {value.Digits(), 0};
    }
    // significand / 2^k = significand * 5^k / 10^k
    value.MultiplyByPowerOfFive(-exponent);
    return {value.Digits(), exponent};
}

} // namespace

SignificantDigits RoundToSignificantDigits(double x, int count)
{
    ExactDecimal exact = ExactDecimalOf(x);
    std::string& digits = exact.digits;
    const int length = static_cast<int>(digits.size());
    int exponent = exact.power + length - 1;

    if (length > count) {
        const char firstDropped = digits[static_cast<std::size_t>(count)];
        const bool moreAfterIt =
            digits.find_first_not_of('0', static_cast<std::size_t>(count) + 1) != std::string::npos;
        const bool lastKeptOdd = (digits[static_cast<std::size_t>(count) - 1] - '0') % 2 == 1;
        digits.resize(static_cast<std::size_t>(count));
        if (firstDropped > '5' || (firstDropped == '5' && (moreAfterIt || lastKeptOdd))) {
            // Add one to the last kept digit; a carry out of all nines
            // leaves 1 followed by zeros, one power of ten higher.
            auto digit = digits.rbegin();
            for (; digit != digits.rend() && *digit == '9'; ++digit) {
                *digit = '0';
            }
            if (digit == digits.rend()) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            } else {
                ++*digit;
            }
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

} // namespace questionnaire
