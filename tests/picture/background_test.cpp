// The background picture built into the program: its file structure, and
// that black text stays legible on every part of it. These checks also guard
// a redrawn picture (resources/tools/make_background.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jpeg_samples.h"
#include "resources/embedded.h"
#include "ui/jpeg/jpeg_decoder.h"

namespace {

using picture_test::FindSegment;
using picture_test::Layout;
using picture_test::ReadLayout;
using picture_test::Segment;

// The frame header and the decoded picture are both held to this size, and the pixel loop below
// takes its bounds from it, so a redrawn picture of another size needs these constants changed
// too.
constexpr int kWidth = 300;
constexpr int kHeight = 225;

// Lightest acceptable pixel for black 11-pixel text: luma 200 of 255, which
// is a contrast of about 12:1 against black.
constexpr double kMinLuma = 200.0;
// The ratio is (L + 0.05) / 0.05 for a pixel of relative luminance L, so a floor of 10 asks for L
// of at least 0.45.
constexpr double kMinContrastWithBlack = 10.0;

std::span<const unsigned char> Picture()
{
    return resources::BackgroundJpeg();
}

// Does no range check: the caller must know that `at + 1` lies inside `b`. The bytes 0x01 0x2C
// give 1 * 256 + 44 = 300.
std::uint16_t BigEndian16(std::span<const unsigned char> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

TEST(BackgroundFile, IsAboutSixKilobytes)
{
    EXPECT_GE(Picture().size(), 4000u);
    EXPECT_LE(Picture().size(), 8000u);
}

TEST(BackgroundFile, StartsAndEndsWithTheJpegMarkers)
{
    const auto bytes = Picture();
    // This has to be an ASSERT: on a shorter span the test must stop here, because `size() - 2`
    // below would wrap round to a huge index.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
}

TEST(BackgroundFile, IsABaselineFrameOfThreeComponents)
{
    const auto layout = ReadLayout(Picture());
    ASSERT_TRUE(layout.has_value());

    // Every start-of-frame marker other than baseline (C0) is absent; C4, C8
    // and CC are other segments that share the range.
    for (const Segment& s : layout->segments) {
        // A progressive file, for example, carries C2 and is reported here, while a Huffman table
        // segment (C4) passes.
        const bool frame =
            s.marker >= 0xC1 && s.marker <= 0xCF && s.marker != 0xC4 && s.marker != 0xC8 && s.marker != 0xCC;
        EXPECT_FALSE(frame) << "frame marker 0x" << std::hex << int{s.marker};
    }
    const Segment* sof = FindSegment(*layout, 0xC0);
    ASSERT_NE(sof, nullptr) << "no baseline SOF0 segment";
    // Six fixed bytes (precision, two for height, two for width, component count) and three bytes
    // per component make 15. Checking this first keeps the reads below in range; note that height
    // is stored before width.
    ASSERT_EQ(sof->payload.size(), 6u + 3u * 3u);
    EXPECT_EQ(sof->payload[0], 8) << "sample precision";
    EXPECT_EQ(BigEndian16(sof->payload, 1), kHeight);
    EXPECT_EQ(BigEndian16(sof->payload, 3), kWidth);
    EXPECT_EQ(sof->payload[5], 3) << "components";

    // A single scan over all three components.
    const Segment* sos = FindSegment(*layout, 0xDA);
    ASSERT_NE(sos, nullptr);
    EXPECT_EQ(sos->payload[0], 3);
    // The last two bytes are the end marker, so the scan data must run right up to it. A further
    // segment or scan in between would make the two positions differ.
    EXPECT_EQ(layout->scan_end, Picture().size() - 2) << "anything between the scan and the end marker";
}

// Reads the TIFF structure inside an Exif block, in either byte order.
class TiffReader {
public:
    // Keeps a view, not a copy, so the bytes must outlive the reader. Offsets in a TIFF block
    // count from its byte-order mark, so the span has to start exactly there.
    explicit TiffReader(std::span<const unsigned char> tiff) : tiff_(tiff) {}

    // Must succeed before anything else is read, since it sets the byte order that U16 and U32
    // depend on. The number 42 is read in the order just chosen: after "II" it must be stored as
    // 2A 00, after "MM" as 00 2A.
    bool ReadHeader()
    {
        if (tiff_.size() < 8) {
            return false;
        }
        if (tiff_[0] == 'I' && tiff_[1] == 'I') {
            little_ = true;
        } else if (tiff_[0] == 'M' && tiff_[1] == 'M') {
            little_ = false;
        } else {
            return false;
        }
        return U16(2) == 42;
    }

    // Tells only whether the offset field itself is present; whether the offset leads anywhere
    // sensible is checked by Ifd.
    std::optional<std::uint32_t> FirstIfd() const { return Fits(4, 4) ? std::optional(U32(4)) : std::nullopt; }

    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        std::size_t value_at; // offset of the entry's value field
    };

    // The entries of the IFD at `offset`, or nothing if it or any of its
    // values lies outside the block.
    std::optional<std::vector<Entry>> Ifd(std::uint32_t offset) const
    {
        if (!Fits(offset, 2)) {
            return std::nullopt;
        }
        const std::uint16_t count = U16(offset);
        // After the two-byte count come 12 bytes per entry and a four-byte offset of the next IFD,
        // so three entries need 40 bytes. With this checked once, the reads in the loop need no
        // checks of their own.
        if (!Fits(offset + 2, 12u * count + 4u)) {
            return std::nullopt;
        }
        std::vector<Entry> entries;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t at = offset + 2u + 12u * i;
            Entry e{U16(at), U16(at + 2), U32(at + 4), at + 8};
            const std::size_t unit = UnitSize(e.type);
            // Without a known unit size the extent of the value cannot be worked out, so one
            // unknown type rejects the whole IFD.
            if (unit == 0) {
                return std::nullopt;
            }
            const std::size_t bytes = unit * e.count;
            // Values of up to four bytes sit in the entry itself; for longer ones the field holds
            // an offset. One SHORT (2 bytes) is inline, while one RATIONAL (8 bytes) is stored
            // elsewhere and its place must be checked.
            if (bytes > 4 && !Fits(U32(at + 8), bytes)) {
                return std::nullopt;
            }
            entries.push_back(e);
        }
        return entries;
    }

    // Unchecked, like U32: callers make sure of the range first.
    std::uint16_t U16(std::size_t at) const
    {
        return little_ ? static_cast<std::uint16_t>(tiff_[at] | tiff_[at + 1] << 8)
                       : static_cast<std::uint16_t>(tiff_[at] << 8 | tiff_[at + 1]);
    }

    std::uint32_t U32(std::size_t at) const
    {
        // Widened to 32 bits before the shift. The bytes 12 34 56 78 give a = 0x3412 and b =
        // 0x7856 in little-endian order, hence 0x78563412.
        const std::uint32_t a = U16(at);
        const std::uint32_t b = U16(at + 2);
        return little_ ? (a | b << 16) : (a << 16 | b);
    }

private:
    // Bytes per single value of a TIFF field type; 0 stands for a type not listed here.
    static std::size_t UnitSize(std::uint16_t type)
    {
        switch (type) {
        case 1:
        case 2:
        case 6:
        case 7: return 1; // BYTE ASCII SBYTE UNDEFINED
        case 3:
        case 8: return 2; // SHORT SSHORT
        case 4:
        case 9:
        case 11: return 4; // LONG SLONG FLOAT
        case 5:
        case 10:
        case 12: return 8; // RATIONAL SRATIONAL DOUBLE
        default: return 0;
        }
    }

    // Compares with the space left instead of adding `at + length`, which could overflow. The
    // first condition keeps the subtraction from wrapping.
    bool Fits(std::size_t at, std::size_t length) const { return at <= tiff_.size() && length <= tiff_.size() - at; }

    std::span<const unsigned char> tiff_;
    bool little_ = true;
};

TEST(BackgroundFile, CarriesAValidExifBlockWithUprightOrientation)
{
    const auto layout = ReadLayout(Picture());
    ASSERT_TRUE(layout.has_value());
    const Segment* app1 = FindSegment(*layout, 0xE1);
    ASSERT_NE(app1, nullptr) << "no APP1 segment";
    EXPECT_EQ(app1, &layout->segments.front()) << "the Exif block should come first";

    // The length is given explicitly because the signature contains null bytes, at which a view
    // built from the literal alone would end.
    const std::string_view kSignature("Exif\0\0", 6);
    ASSERT_GE(app1->payload.size(), kSignature.size());
    ASSERT_TRUE(std::equal(kSignature.begin(), kSignature.end(), app1->payload.begin()));

    TiffReader tiff(app1->payload.subspan(kSignature.size()));
    ASSERT_TRUE(tiff.ReadHeader()) << "TIFF header";
    const auto first = tiff.FirstIfd();
    ASSERT_TRUE(first.has_value());
    const auto ifd0 = tiff.Ifd(*first);
    ASSERT_TRUE(ifd0.has_value()) << "IFD0 lies (partly) outside the block";

    std::optional<std::uint16_t> orientation;
    std::uint16_t previous_tag = 0;
    for (const auto& e : *ifd0) {
        // The comparison is strict, so a repeated tag fails as well as one out of order.
        EXPECT_GT(e.tag, previous_tag) << "IFD entries must be sorted by tag";
        previous_tag = e.tag;
        if (e.tag == 0x0112 && e.type == 3 && e.count == 1) {
            // A single SHORT is stored inline, in the first two bytes of the value field.
            orientation = tiff.U16(e.value_at);
        }
        if (e.tag == 0x8769) { // pointer to the Exif IFD
            ASSERT_EQ(e.type, 4);
            EXPECT_TRUE(tiff.Ifd(tiff.U32(e.value_at)).has_value()) << "Exif IFD lies outside the block";
        }
    }
    ASSERT_TRUE(orientation.has_value()) << "no Orientation tag";
    // Orientation 1 means the rows and columns are stored as they are to be shown, without turning
    // or mirroring.
    EXPECT_EQ(*orientation, 1);
}

// ------------------------------------------------------------ pixels -----

std::optional<jpeg::DecodedPicture> DecodedBackground()
{
    return jpeg::DecodeJpeg(Picture());
}

double Luma(int r, int g, int b)
{
    // The weights add up to 1, so a grey pixel keeps its own value: (200, 200, 200) gives 200.
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

// WCAG relative luminance of an sRGB colour.
double RelativeLuminance(int r, int g, int b)
{
    // Undoes the sRGB transfer curve, with a straight piece near black. White comes out as 1 and
    // black as 0, which makes their contrast 1.05 / 0.05 = 21.
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

TEST(BackgroundPicture, DecodesTo300By225)
{
    const auto picture = DecodedBackground();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, kWidth);
    EXPECT_EQ(picture->height, kHeight);
}

TEST(BackgroundPicture, BlackTextIsLegibleOnEveryPixel)
{
    const auto picture = DecodedBackground();
    ASSERT_TRUE(picture.has_value());
    // The loops below index by the expected size, so a smaller buffer has to stop the test here.
    ASSERT_EQ(picture->pixels.size(), 4u * kWidth * kHeight);

    double darkest_luma = 255.0;
    double lowest_contrast = 21.0;
    int darkest_x = -1;
    int darkest_y = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Four bytes per pixel, in the order blue, green, red, filler. Pixel (1, 1) starts at
            // 4 * (300 + 1) = 1204.
            const std::size_t i = 4u * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
            const int b = picture->pixels[i];
            const int g = picture->pixels[i + 1];
            const int r = picture->pixels[i + 2];
            const double luma = Luma(r, g, b);
            if (luma < darkest_luma) {
                darkest_luma = luma;
                darkest_x = x;
                darkest_y = y;
            }
            lowest_contrast = std::min(lowest_contrast, (RelativeLuminance(r, g, b) + 0.05) / 0.05);
        }
    }
    EXPECT_GE(darkest_luma, kMinLuma) << "darkest pixel at " << darkest_x << "," << darkest_y;
    EXPECT_GE(lowest_contrast, kMinContrastWithBlack);
}

// Pale, but still a picture: a blank white sheet would pass the test above.
TEST(BackgroundPicture, IsPaleButNotBlank)
{
    const auto picture = DecodedBackground();
    ASSERT_TRUE(picture.has_value());
    double lowest = 255.0;
    double highest = 0.0;
    double sum = 0.0;
    // The condition `i + 3 < size` copes with an empty buffer and with a partial last pixel.
    for (std::size_t i = 0; i + 3 < picture->pixels.size(); i += 4) {
        const double luma = Luma(picture->pixels[i + 2], picture->pixels[i + 1], picture->pixels[i]);
        lowest = std::min(lowest, luma);
        highest = std::max(highest, luma);
        sum += luma;
    }
    const double mean = sum / (static_cast<double>(picture->pixels.size()) / 4.0);
    EXPECT_GE(mean, 230.0) << "too dark overall to be called washed out";
    EXPECT_GE(highest - lowest, 20.0) << "no visible picture left";
}

} // namespace
