// The larger sizes of the background picture that the page offers to dense
// screens (resources/background-<width>.jpg): each is the same picture with
// more pixels, as pale as the picture itself.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/embedded.h"
#include "ui/jpeg/jpeg_decoder.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 225;
constexpr double kMinLuma = 200.0;

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Luma(const jpeg::DecodedPicture& picture, int x, int y)
{
    const std::size_t i =
        4u * (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x));
    return 0.299 * picture.pixels[i + 2] + 0.587 * picture.pixels[i + 1] + 0.114 * picture.pixels[i];
}

class PagePicture : public testing::TestWithParam<int> {};

TEST_P(PagePicture, IsThePictureWithMorePixels)
{
    const int width = GetParam();
    const std::vector<unsigned char> file =
        ReadFile(std::string(LIVANDRA_RESOURCES_DIR) + "/background-" + std::to_string(width) + ".jpg");
    ASSERT_FALSE(file.empty());
    const auto large = jpeg::DecodeJpeg(file);
    const auto own = jpeg::DecodeJpeg(resources::BackgroundJpeg());
    ASSERT_TRUE(large.has_value() && own.has_value());
    const int scale = width / kWidth;
    ASSERT_EQ(large->width, width);
    ASSERT_EQ(large->height, kHeight * scale);

    // Black text stays legible on every pixel, as on the picture itself.
    double darkest = 255.0;
    for (int y = 0; y < large->height; ++y)
        for (int x = 0; x < large->width; ++x)
            darkest = std::min(darkest, Luma(*large, x, y));
    EXPECT_GE(darkest, kMinLuma);

    // Each block of scale x scale pixels, averaged, is the picture's pixel
    // there, give or take its grain and the coding of both files.
    double differenceSum = 0.0;
    double largestDifference = 0.0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double block = 0.0;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    block += Luma(*large, x * scale + dx, y * scale + dy);
            const double difference = std::fabs(block / (scale * scale) - Luma(*own, x, y));
            differenceSum += difference;
            largestDifference = std::max(largestDifference, difference);
        }
    }
    EXPECT_LE(differenceSum / (kWidth * kHeight), 1.0);
    EXPECT_LE(largestDifference, 8.0);
}

INSTANTIATE_TEST_SUITE_P(Widths, PagePicture, testing::Values(LIVANDRA_PAGE_PICTURE_WIDTHS));

} // namespace
