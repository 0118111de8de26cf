// The factor by which the page draws its windows for a viewport.

#include "forms/design.h"
#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/viewport_scale.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using forms::Size;
namespace scale = forms::viewport_scale;

struct ScaleCase {
    const char* what;
    Size viewport;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c)
{
    return out << c.what << " " << c.viewport.width << "x" << c.viewport.height;
}

class ViewportScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(ViewportScale, IsTheFactorWorkedOutByHand)
{
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(scale::Factor(c.viewport), c.expected, 1e-9);
}

// The main window is 294 x 220 with 8 px kept free on each side, in whole
// thirteenths: the width decides on phones held upright, the bounds
// elsewhere. 390: 374 / 294 = 1.272, or 16.5 thirteenths, so 16.
const ScaleCase Cases[] = {
    {"narrowest phone", {320, 568}, 1.0},
    {"phone", {360, 640}, 15.0 / 13},
    {"phone", {390, 844}, 16.0 / 13},
    {"phone", {412, 823}, 17.0 / 13},
    {"wide phone", {430, 932}, 17.0 / 13},
    {"phone on its side", {640, 360}, 17.0 / 13},
    {"low phone on its side", {568, 280}, 15.0 / 13},
    {"desktop", {1280, 657}, 17.0 / 13},
    {"desktop at 200 %", {640, 328}, 17.0 / 13},
    {"smaller than the window", {300, 200}, 1.0},
    {"nothing", {0, 0}, 1.0},
};
INSTANTIATE_TEST_SUITE_P(Viewports, ViewportScale, testing::ValuesIn(Cases));

// A line pitch of a whole number of CSS pixels, whatever the viewport.
TEST(ViewportScale, TheLinePitchIsAWholeNumberOfPixels)
{
    for (int width = 0; width <= 2000; width += 7) {
        for (int height = 0; height <= 1200; height += 11) {
            const double pitch = forms::design::LineHeight * scale::Factor({width, height});
            EXPECT_DOUBLE_EQ(pitch, static_cast<int>(pitch + 0.5)) << width << "x" << height;
        }
    }
}

// 11 px text on phones 360 to 430 px wide becomes at least 12 px, and the
// window spans at least 85 % of the width.
TEST(ViewportScale, PhonesReadTextOfAtLeastTwelvePixelsAcrossTheWidth)
{
    for (int width = 360; width <= 430; ++width) {
        const Size phone{width, 2 * width};
        const double factor = scale::Factor(phone);
        EXPECT_GE(forms::design::FontPixelSize * factor, 12.0) << width;
        EXPECT_GE(forms::form1::ClientSize.width * factor, 0.85 * width) << width;
    }
}

// Nothing of the main window lies beyond the viewport from 320 px wide and
// on phones held sideways, so nothing needs scrolling sideways.
TEST(ViewportScale, TheMainWindowFitsSmallScreens)
{
    for (const Size viewport : {Size{320, 480}, Size{320, 568}, Size{640, 360}, Size{568, 320}, Size{740, 360}}) {
        const double factor = scale::Factor(viewport);
        EXPECT_LE(forms::form1::ClientSize.width * factor, viewport.width) << viewport.width;
        EXPECT_LE(forms::form1::ClientSize.height * factor, viewport.height) << viewport.height;
    }
}

// The browser's zoom to 200 % halves the viewport in CSS pixels; on a
// desktop the factor stays, so the zoom doubles everything. The viewports
// are what a browser shows on screens 1280 x 800, 1366 x 768 (with a task
// bar) and 1920 x 1080.
TEST(ViewportScale, ZoomOnADesktopIsNotTakenBack)
{
    for (const Size desktop : {Size{1280, 657}, Size{1366, 650}, Size{1920, 960}}) {
        const Size zoomed{desktop.width / 2, desktop.height / 2};
        EXPECT_EQ(scale::Factor(zoomed), scale::Factor(desktop)) << desktop.width << "x" << desktop.height;
    }
}

// Where the viewport is high enough for the main window at the largest
// factor plus the margins, the information window fits whole at that
// factor on the desktops above; lower, it scrolls its text.
TEST(ViewportScale, TheInformationWindowFitsTheDesktops)
{
    for (const Size desktop : {Size{1280, 657}, Size{1366, 650}, Size{1920, 960}}) {
        const double height = forms::form2::ClientSize.height * scale::Factor(desktop);
        EXPECT_LE(height + 2 * scale::Margin, desktop.height) << desktop.width << "x" << desktop.height;
    }
}

} // namespace
