#include "forms/picture_fit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FitCase {
    forms::Size picture;
    forms::Size area;
    forms::Size expected;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.picture.width << 'x' << c.picture.height << " in " << c.area.width << 'x' << c.area.height;
}

class FitPictureTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, IsTheLargestSizeOfThePicturesProportionsFromTheTopLeft)
{
    const FitCase c = GetParam();
    const forms::Rect fit = forms::FitPicture(c.picture, c.area);
    EXPECT_EQ(fit.left, 0);
    EXPECT_EQ(fit.top, 0);
    EXPECT_EQ(fit.width, c.expected.width);
    EXPECT_EQ(fit.height, c.expected.height);
}

// The expected sizes are worked out by hand: the side that runs out first is
// the area's, the other is the picture's proportion of it, rounded down.
INSTANTIATE_TEST_SUITE_P(Cases, FitPictureTest,
                         testing::Values(
                             // The main window's client area at 96 dpi: 294 wide would need 220.5.
                             FitCase{{300, 225}, {294, 220}, {293, 220}},
                             // At 144 dpi: 441 wide would need 330.75.
                             FitCase{{300, 225}, {441, 330}, {440, 330}},
                             // Exactly the picture's size, and twice it.
                             FitCase{{300, 225}, {300, 225}, {300, 225}}, FitCase{{300, 225}, {600, 450}, {600, 450}},
                             // Taller than the proportions: the width decides, 294 * 3 / 4 = 220.5.
                             FitCase{{300, 225}, {294, 1000}, {294, 220}},
                             // Wider: the height decides and the right-hand part stays free.
                             FitCase{{300, 225}, {1000, 225}, {300, 225}},
                             // An enlarged window: 492 * 3 / 4 = 369 fits in 373.
                             FitCase{{300, 225}, {492, 373}, {492, 369}},
                             // A square picture in a wide and in a tall area.
                             FitCase{{1, 1}, {5, 3}, {3, 3}}, FitCase{{1, 1}, {3, 5}, {3, 3}},
                             // Too small for a whole pixel of height.
                             FitCase{{300, 225}, {1, 100}, {1, 0}},
                             // Nothing to draw, or nowhere to draw it.
                             FitCase{{300, 225}, {0, 220}, {0, 0}}, FitCase{{300, 225}, {294, 0}, {0, 0}},
                             FitCase{{0, 0}, {294, 220}, {0, 0}}, FitCase{{300, 225}, {-5, 220}, {0, 0}},
                             // Sides whose products leave the range of int.
                             FitCase{{60000, 45000}, {2000000, 1500000}, {2000000, 1500000}}));

// The rule is usable where the layout is fixed at compile time.
static_assert(forms::FitPicture({300, 225}, {294, 220}).width == 293);

} // namespace
