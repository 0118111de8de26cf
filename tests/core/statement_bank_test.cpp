/*
 * Checks every numbered statement text the bank hands out: encoding, line structure, length,
 * uniqueness and exact wording. Two local helpers do the measuring. One validates UTF-8 while
 * counting code points, the other turns '\r' separators into a line count, and the decoder has its
 * own test because the length checks rely on it. Most tests walk numbers 1 to StatementCount and
 * state one rule for the whole bank, while parameterized suites cover numbers outside it and
 * compare selected texts literally. The tests share no mutable state, so they can run in any
 * order.
 */
#include "questionnaire/statement_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using questionnaire::StatementCount;
using questionnaire::StatementText;

// Number of Unicode code points in well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), or nothing when the text is malformed.
std::optional<std::size_t> CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed. Without the cast, bytes from 0x80 up could turn negative and
        // pass the test for ASCII below.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07u;
        } else {
            // Reached by a continuation byte (10xxxxxx) in lead position and by 0xF8 and above,
            // which start no sequence.
            return std::nullopt;
        }
        // Must come before the continuation loop, which reads up to text[i + length - 1]. A lone
        // 0xD0 asks for 2 bytes where 1 is left, so it stops here.
        if (i + length > text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto continuation = static_cast<unsigned char>(text[i + k]);
            if ((continuation & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six low bits. For "В" (D0 92) the lead gives 0x10,
            // shifted to 0x400, and 0x12 makes it U+0412.
            codePoint = (codePoint << 6) | (continuation & 0x3Fu);
        }
        // Indexed by sequence length, the smallest value that needs that many bytes; entry 0 is
        // never used. C0 AF decodes to 0x2F, below 0x80, so it is overlong, and ED A0 80 decodes
        // to 0xD800, a surrogate.
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < Smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return std::nullopt;
        }
        i += length;
        ++count;
    }
    return count;
}

// Counts separators plus one, so an empty text is one line and a trailing '\r' would add an empty
// line.
std::size_t LineCount(std::string_view text)
{
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
}

TEST(CodePointCountCheck, TellsMalformedFromWellFormed)
{
    // Five bytes but three code points: two Cyrillic letters of two bytes each and a colon.
    EXPECT_EQ(CodePointCount("Вы:"), 3u);
    EXPECT_EQ(CodePointCount("№\r1"), 3u);
    EXPECT_FALSE(CodePointCount("\xD0").has_value());         // cut short
    EXPECT_FALSE(CodePointCount("\xC0\xAF").has_value());     // overlong '/'
    EXPECT_FALSE(CodePointCount("\xED\xA0\x80").has_value()); // a surrogate
    EXPECT_FALSE(CodePointCount("\x80").has_value());         // stray continuation
}

TEST(StatementBank, HoldsEightyStatementsInFourBlocksOfTwenty)
{
    EXPECT_EQ(StatementCount, 80);
    EXPECT_EQ(questionnaire::BlockSize, 20);
    EXPECT_EQ(questionnaire::BlockCount, 4);
    // The set orders views by content, so equal texts at different addresses still collapse into
    // one entry. It keeps views, not copies, so the texts must outlive each call.
    std::set<std::string_view> distinct;
    for (int n = 1; n <= StatementCount; ++n) {
        ASSERT_NO_THROW(distinct.insert(StatementText(n))) << "statement " << n;
    }
    EXPECT_EQ(distinct.size(), 80u) << "every statement has its own text";
}

class StatementNumberOutsideTheBank : public testing::TestWithParam<int> {};

TEST_P(StatementNumberOutsideTheBank, Throws)
{
    EXPECT_THROW(static_cast<void>(StatementText(GetParam())), std::out_of_range);
}

// 0 and 81 sit just outside the valid range. INT_MIN is the value for which computing an index as
// n - 1 would overflow.
INSTANTIATE_TEST_SUITE_P(Numbers, StatementNumberOutsideTheBank, testing::Values(0, 81, -1, 82, 100, INT_MIN, INT_MAX));

TEST(StatementBank, EveryTextIsWellFormedUtf8WithoutLineFeeds)
{
    for (int n = 1; n <= StatementCount; ++n) {
        SCOPED_TRACE(testing::Message() << "statement " << n);
        const std::string_view text = StatementText(n);
        EXPECT_TRUE(CodePointCount(text).has_value());
        EXPECT_EQ(text.find('\n'), std::string_view::npos);
        EXPECT_EQ(text.find('\0'), std::string_view::npos);
        // Fatal, unlike the checks around it, because front() and back() are undefined on an empty
        // view.
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.front(), '\r');
        EXPECT_NE(text.back(), '\r');
        // Together with the two checks above, this rules out empty lines, so each line LineCount
        // reports has content.
        EXPECT_EQ(text.find("\r\r"), std::string_view::npos);
    }
}

TEST(StatementBank, LineCountsAreThoseOfTheQuestionnaire)
{
    const std::set<int> threeLines = {35, 46};
    const std::set<int> twoLines = {11, 28, 30, 31, 32, 33, 36, 39, 40, 50, 53, 55, 58, 63, 66, 70, 72, 73, 77, 80};
    // A set silently drops duplicates, so a number listed twice would show up here as a smaller
    // size.
    ASSERT_EQ(twoLines.size(), 20u);
    for (int n = 1; n <= StatementCount; ++n) {
        const std::size_t expected = threeLines.count(n) != 0 ? 3 : twoLines.count(n) != 0 ? 2 : 1;
        EXPECT_EQ(LineCount(StatementText(n)), expected) << "statement " << n;
    }
}

TEST(StatementBank, StatementFortySixIsTheLongest)
{
    const auto longest = CodePointCount(StatementText(46));
    ASSERT_TRUE(longest.has_value());
    // Code points, not bytes, and the two '\r' separators are included.
    EXPECT_EQ(*longest, 108u);
    for (int n = 1; n <= StatementCount; ++n) {
        if (n != 46) {
            // Strictly less, so a tie for the longest fails too. Malformed text counts as 0 here;
            // the UTF-8 test is the one that reports it.
            EXPECT_LT(CodePointCount(StatementText(n)).value_or(0), *longest) << "statement " << n;
        }
    }
}

TEST(StatementBank, EveryLineBreakButThoseOfThirtyAndThirtyOneFollowsASpace)
{
    std::size_t codePoints = 0;
    for (int n = 1; n <= StatementCount; ++n) {
        const std::string_view text = StatementText(n);
        codePoints += CodePointCount(text).value_or(0);
        for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1)) {
            // The comparison works both ways: statements 30 and 31 must have no space before the
            // break, as in "вас\rинтересовать", and the others must have one. Reading at - 1
            // requires that no text begins with '\r'.
            EXPECT_EQ(text[at - 1] == ' ', n != 30 && n != 31) << "statement " << n;
        }
        EXPECT_EQ(text.find("  "), std::string_view::npos) << "statement " << n;
        EXPECT_NE(text.front(), ' ') << "statement " << n;
        EXPECT_NE(text.back(), ' ') << "statement " << n;
    }
    // All 80 texts together, counted in the questionnaire as printed.
    EXPECT_EQ(codePoints, 2958u);
}

struct KnownStatement {
    int number;
    std::string_view text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KnownStatement. Failure messages then name the statement by its number.
void PrintTo(const KnownStatement& statement, std::ostream* out)
{
    *out << "statement " << statement.number;
}

class StatementSpotCheck : public testing::TestWithParam<KnownStatement> {};

TEST_P(StatementSpotCheck, TextIsExact)
{
    EXPECT_EQ(StatementText(GetParam().number), GetParam().text);
}

// The comparison is exact, down to the space before a '\r', so a change to one of these texts in
// the bank needs the same change here. The last argument builds test names such as Statement46,
// which must be unique, so a number can appear in only one row.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatementSpotCheck,
    testing::Values(KnownStatement{1, "Неусидчивы, суетливы"}, KnownStatement{2, "Невыдержанны, вспыльчевы"},
                    KnownStatement{11, "Обладаете быстрой, страстной, со сбивчивыми \rинтонациями речью"},
                    KnownStatement{30, "Быстро остываете, если дело перестаёт вас\rинтересовать"},
                    KnownStatement{32, "Тяготитесь однообразием будничной кропотлтвой \rработы"},
                    KnownStatement{35, "Обладаете громкой, быстрой, отчётливой \rречью, сопровождающейся "
                                       "жестами, \rвыразительной мимикой"},
                    KnownStatement{46, "Обладаете спокойной, равномерной, речью, \rс остановками, без резко "
                                       "выраженных \rэмоций, жестикуляции и мимики"},
                    KnownStatement{52, "Маловосприимчевы к одобрению и порицанию"},
                    KnownStatement{77, "Скрытны и необщительны, не делитесь ни с кем \rсвоими мыслями"},
                    KnownStatement{80, "Стремитесь вызвать сочувствие и помощь \rу окружающих"}),
    [](const testing::TestParamInfo<KnownStatement>& row) { return "Statement" + std::to_string(row.param.number); });

} // namespace
