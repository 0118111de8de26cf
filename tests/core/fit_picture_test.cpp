// Where the main window's picture goes: the largest size of its proportions
// that fits, from the top-left corner.

#include "forms/fit_picture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FitCase {
    forms::Size picture;
    forms::Size area;
    forms::Rect expected;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.picture.width << "x" << c.picture.height << " into " << c.area.width << "x" << c.area.height;
}

class FitPicture : public testing::TestWithParam<FitCase> {};

TEST_P(FitPicture, KeepsTheProportionsAndFits)
{
    const FitCase& c = GetParam();
    const forms::Rect fitted = forms::FitPicture(c.picture, c.area);
    EXPECT_EQ(fitted.left, c.expected.left);
    EXPECT_EQ(fitted.top, c.expected.top);
    EXPECT_EQ(fitted.width, c.expected.width);
    EXPECT_EQ(fitted.height, c.expected.height);
    EXPECT_LE(fitted.width, c.area.width);
    EXPECT_LE(fitted.height, c.area.height);
}

// The expected sizes are worked out by hand: the deciding side fills the
// area, the other is the picture's ratio times it, to the nearest pixel.
INSTANTIATE_TEST_SUITE_P(Cases, FitPicture,
                         testing::Values(
                             // The main window as designed: 220 / 225 * 300 = 293.33.
                             FitCase{{300, 225}, {294, 220}, {0, 0, 293, 220}},
                             // Its picture at its own size and at twice it.
                             FitCase{{300, 225}, {300, 225}, {0, 0, 300, 225}},
                             FitCase{{300, 225}, {600, 450}, {0, 0, 600, 450}},
                             // A wide window: the height decides (500 / 225 * 300 = 666.67).
                             FitCase{{300, 225}, {1000, 500}, {0, 0, 667, 500}},
                             // A tall window: the width decides (600 / 300 * 225 = 450).
                             FitCase{{300, 225}, {600, 500}, {0, 0, 600, 450}},
                             // 441 * 225 / 300 = 330.75 rounds up; 442 gives 331.5, an exact half, up as well.
                             FitCase{{300, 225}, {441, 1000}, {0, 0, 441, 331}},
                             FitCase{{300, 225}, {442, 1000}, {0, 0, 442, 332}},
                             // A high-density screen's area in device pixels.
                             FitCase{{300, 225}, {588, 440}, {0, 0, 587, 440}},
                             // A window shrunk to nothing, or no picture: nothing to draw.
                             FitCase{{300, 225}, {0, 220}, {0, 0, 0, 0}}, FitCase{{0, 0}, {294, 220}, {0, 0, 0, 0}},
                             // At 144 dpi the height decides: 330 / 225 * 300 = 440.
                             FitCase{{300, 225}, {441, 330}, {0, 0, 440, 330}},
                             // A square picture in a wide and in a tall area.
                             FitCase{{1, 1}, {5, 3}, {0, 0, 3, 3}}, FitCase{{1, 1}, {3, 5}, {0, 0, 3, 3}},
                             // A sliver of a window: 0.75 of a pixel rounds to one.
                             FitCase{{300, 225}, {1, 100}, {0, 0, 1, 1}},
                             // No height: nothing to draw.
                             FitCase{{300, 225}, {294, 0}, {0, 0, 0, 0}},
                             // Large figures stay exact, also where their products leave the range of int.
                             FitCase{{300, 225}, {40000, 30001}, {0, 0, 40000, 30000}},
                             FitCase{{60000, 45000}, {2000000, 1500000}, {0, 0, 2000000, 1500000}}));

// The rule is usable where the layout is fixed at compile time.
static_assert(forms::FitPicture({300, 225}, {294, 220}).width == 293);

} // namespace
