// The icon as the program will load it: through Qt's own XPM reader.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "resources/embedded.h"

namespace {

// Checks the corners and colour areas through Qt's decoded pixels, so a reader that drops
// transparency or swaps red and blue fails here.
TEST(IconInQt, LoadsAs32By32WithTransparency)
{
    const QImage icon(resources::ApplicationIconXpm());
    ASSERT_FALSE(icon.isNull()) << "Qt cannot read the XPM array";
    EXPECT_EQ(icon.width(), 32);
    EXPECT_EQ(icon.height(), 32);
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(icon.pixelColor(31, 0).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(0, 31).alpha(), 0);

    // Counts skip pixels that are not fully opaque. A channel must lead by more than 64: blue 200
    // over red 100 counts, 160 over 100 does not.
    int opaque_blue = 0;
    int opaque_red = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QColor c = icon.pixelColor(x, y);
            if (c.alpha() != 255) {
                continue;
            }
            opaque_blue += (x < 10 && y < 10 && c.blue() > c.red() + 64) ? 1 : 0;
            opaque_red += (x >= 22 && y >= 22 && c.red() > c.blue() + 64) ? 1 : 0;
        }
    }
    EXPECT_GT(opaque_blue, 0);
    EXPECT_GT(opaque_red, 0);
}

} // namespace
