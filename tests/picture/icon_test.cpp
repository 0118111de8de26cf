// The application icon, read straight from its XPM array: a 32x32 picture of
// at most 16 colours on a transparent background, showing two interlocked
// square links, blue at the upper left and red at the lower right.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "resources/embedded.h"

namespace {

struct Colour {
    int r;
    int g;
    int b;
};

struct Xpm {
    int width = 0;
    int height = 0;
    int colour_count = 0;
    int chars_per_pixel = 0;
    std::map<std::string, std::optional<Colour>> colours; // nullopt: None
    std::vector<std::string> rows;
};

std::optional<Colour> ParseHexColour(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    const auto channel = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
    return Colour{channel(1), channel(3), channel(5)};
}

// Parses the array; reports the first problem through ADD_FAILURE.
std::optional<Xpm> ParseXpm(const char* const* lines)
{
    Xpm xpm;
    std::istringstream header(lines[0]);
    if (!(header >> xpm.width >> xpm.height >> xpm.colour_count >> xpm.chars_per_pixel) || xpm.chars_per_pixel < 1 ||
        xpm.colour_count < 1) {
        ADD_FAILURE() << "bad header \"" << lines[0] << "\"";
        return std::nullopt;
    }
    const auto cpp = static_cast<std::size_t>(xpm.chars_per_pixel);
    for (int i = 0; i < xpm.colour_count; ++i) {
        const std::string line = lines[1 + i];
        if (line.size() < cpp) {
            ADD_FAILURE() << "short colour line \"" << line << "\"";
            return std::nullopt;
        }
        const std::string key = line.substr(0, cpp);
        std::istringstream rest(line.substr(cpp));
        std::string context;
        std::string value;
        // Only the colour ("c") context matters for a colour display.
        bool found = false;
        while (rest >> context >> value) {
            if (context == "c") {
                found = true;
                break;
            }
        }
        if (!found || xpm.colours.count(key) != 0) {
            ADD_FAILURE() << "colour line without a colour, or a repeated key: \"" << line << "\"";
            return std::nullopt;
        }
        if (value == "None") {
            xpm.colours[key] = std::nullopt;
        } else if (const auto colour = ParseHexColour(value)) {
            xpm.colours[key] = colour;
        } else {
            ADD_FAILURE() << "colour is neither None nor #rrggbb: \"" << line << "\"";
            return std::nullopt;
        }
    }
    for (int y = 0; y < xpm.height; ++y) {
        const std::string row = lines[1 + xpm.colour_count + y];
        if (row.size() != cpp * static_cast<std::size_t>(xpm.width)) {
            ADD_FAILURE() << "row " << y << " has " << row.size() << " characters";
            return std::nullopt;
        }
        for (std::size_t x = 0; x < row.size(); x += cpp) {
            if (xpm.colours.count(row.substr(x, cpp)) == 0) {
                ADD_FAILURE() << "row " << y << " uses an undefined colour \"" << row.substr(x, cpp) << "\"";
                return std::nullopt;
            }
        }
        xpm.rows.push_back(row);
    }
    return xpm;
}

enum class Kind { kTransparent, kBlue, kRed, kOther };

Kind KindAt(const Xpm& xpm, int x, int y)
{
    const auto cpp = static_cast<std::size_t>(xpm.chars_per_pixel);
    const auto& colour =
        xpm.colours.at(xpm.rows[static_cast<std::size_t>(y)].substr(static_cast<std::size_t>(x) * cpp, cpp));
    if (!colour) {
        return Kind::kTransparent;
    }
    if (colour->b >= colour->r + 64 && colour->b >= colour->g + 64) {
        return Kind::kBlue;
    }
    if (colour->r >= colour->b + 64 && colour->r >= colour->g + 64) {
        return Kind::kRed;
    }
    return Kind::kOther;
}

class Icon : public testing::Test {
protected:
    void SetUp() override
    {
        const auto parsed = ParseXpm(resources::ApplicationIconXpm());
        ASSERT_TRUE(parsed.has_value());
        xpm_ = *parsed;
    }

    int CountIn(Kind kind, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += KindAt(xpm_, x, y) == kind ? 1 : 0;
            }
        }
        return n;
    }

    Xpm xpm_;
};

TEST_F(Icon, Is32By32InAtMostSixteenColours)
{
    EXPECT_EQ(xpm_.width, 32);
    EXPECT_EQ(xpm_.height, 32);
    EXPECT_LE(xpm_.colour_count, 16);
    EXPECT_EQ(xpm_.rows.size(), 32u);
}

TEST_F(Icon, HasATransparentBackground)
{
    int transparent_colours = 0;
    for (const auto& [key, colour] : xpm_.colours) {
        transparent_colours += colour.has_value() ? 0 : 1;
    }
    EXPECT_EQ(transparent_colours, 1);
    // The two corners that neither square reaches.
    EXPECT_EQ(KindAt(xpm_, 31, 0), Kind::kTransparent);
    EXPECT_EQ(KindAt(xpm_, 0, 31), Kind::kTransparent);
    // The squares are outlines: their middles are see-through.
    EXPECT_GT(CountIn(Kind::kTransparent, 6, 6, 10, 10), 0);
    EXPECT_GT(CountIn(Kind::kTransparent, 22, 22, 26, 26), 0);
}

// The squares overlap in the middle; the outer corners belong to one each.
TEST_F(Icon, IsBlueAtTheUpperLeftAndRedAtTheLowerRight)
{
    EXPECT_GT(CountIn(Kind::kBlue, 0, 0, 10, 10), 0);
    EXPECT_EQ(CountIn(Kind::kRed, 0, 0, 10, 10), 0);
    EXPECT_GT(CountIn(Kind::kRed, 22, 22, 32, 32), 0);
    EXPECT_EQ(CountIn(Kind::kBlue, 22, 22, 32, 32), 0);
}

// Where one band passes over another, a row or column of pixels shows a run
// of the upper colour with the lower colour on both sides. Two linked
// squares cross twice; they interlock when each colour lies on top once.
TEST_F(Icon, LinksInterlock)
{
    std::map<Kind, int> on_top;
    const auto scan_line = [&](auto kind_at, int length) {
        int x = 0;
        while (x < length) {
            const Kind kind = kind_at(x);
            int end = x;
            while (end < length && kind_at(end) == kind) {
                ++end;
            }
            if ((kind == Kind::kBlue || kind == Kind::kRed) && x > 0 && end < length) {
                const Kind before = kind_at(x - 1);
                const Kind after = kind_at(end);
                if (before == after && before != kind && (before == Kind::kBlue || before == Kind::kRed)) {
                    ++on_top[kind];
                }
            }
            x = end;
        }
    };
    for (int i = 0; i < 32; ++i) {
        scan_line([&](int x) { return KindAt(xpm_, x, i); }, 32); // row i
        scan_line([&](int y) { return KindAt(xpm_, i, y); }, 32); // column i
    }
    EXPECT_GT(on_top[Kind::kBlue], 0) << "blue never passes over red";
    EXPECT_GT(on_top[Kind::kRed], 0) << "red never passes over blue";
}

} // namespace
