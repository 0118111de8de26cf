// The JPEG decoder: what it makes of good pictures in every colour layout it
// supports, and that damaged, cut-short, oversized or unsupported input comes
// back as "nothing" without crashing, printing or leaking.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "jpeg_samples.h"
#include "resources/embedded.h"
#include "ui/jpeg/jpeg_decoder.h"

namespace {

using picture_test::EncodeJpeg;
using picture_test::EncodeOptions;
using picture_test::Progression;
using picture_test::Samples;
using picture_test::Storage;

using Bytes = std::vector<unsigned char>;

// Size of the embedded background, used to build the damaged headers and to check pictures whose
// scan alone was altered.
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 225;

// Makes an owned copy, so that a test may alter, cut or extend it without touching the bytes built
// into the program.
Bytes EmbeddedPicture()
{
    const auto bytes = resources::BackgroundJpeg();
    return Bytes(bytes.begin(), bytes.end());
}

picture_test::Layout EmbeddedLayout()
{
    // Static because the segments of a layout hold views of the bytes they were read from; with a
    // local vector the returned layout would point into freed memory.
    static const Bytes picture = EmbeddedPicture();
    const auto layout = picture_test::ReadLayout(picture);
    if (!layout) {
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and an empty layout goes back to the caller.
        ADD_FAILURE() << "the embedded picture has no readable marker layout";
        return {};
    }
    return *layout;
}

struct Rgb {
    int r;
    int g;
    int b;
};

// The pixel bytes are stored as blue, green, red, filler, hence the reversed indexes. There is no
// range check: x and y must lie inside the picture. In a picture 64 wide, pixel (1, 1) starts at 4
// * (64 + 1) = 260.
Rgb PixelAt(const jpeg::DecodedPicture& picture, int x, int y)
{
    const std::size_t i =
        4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x));
    return Rgb{picture.pixels[i + 2], picture.pixels[i + 1], picture.pixels[i]};
}

// The buffer matches the dimensions and every fourth byte is the opaque 0xFF
// that QImage::Format_RGB32 expects.
void ExpectWellFormed(const jpeg::DecodedPicture& picture)
{
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    ASSERT_EQ(picture.pixels.size(),
              4 * static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    // Bad pixels are counted and reported once, since an expectation per pixel could print
    // thousands of failures for one mistake.
    std::size_t not_opaque = 0;
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        not_opaque += picture.pixels[i] != 0xFF ? 1u : 0u;
    }
    EXPECT_EQ(not_opaque, 0u) << "pixels whose fourth byte is not 0xFF";
}

// Deterministic bytes: mt19937's output is fixed by the standard.
Bytes RandomBytes(std::uint32_t seed, std::size_t count)
{
    std::mt19937 engine(seed);
    Bytes bytes(count);
    for (auto& b : bytes) {
        // Takes the top 8 of the generator's 32 bits. A standard distribution is avoided because
        // its results may differ between library implementations.
        b = static_cast<unsigned char>(engine() >> 24);
    }
    return bytes;
}

// Names the instances of a table-driven test after their rows.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& row)
{
    // GoogleTest accepts only letters, digits and underscores here and wants the names within a
    // suite to be unique, which new table rows must respect.
    return row.param.name;
}

// ------------------------------------------------------ good pictures -----

// A picture made of four flat quadrants: top-left, top-right, bottom-left,
// bottom-right.
struct GoodCase {
    std::string name;
    Storage storage;
    Progression progression;
    int width;
    int height;
    std::array<Samples, 4> stored; // as written into the file
    std::array<Rgb, 4> expected;   // what the decoder must give back (+-8)
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os)
{
    *os << c.name;
}

// For pictures of one flat colour, where it makes no difference which quadrant a pixel falls in.
std::array<Samples, 4> Same(Samples s)
{
    return {s, s, s, s};
}
std::array<Rgb, 4> Same(Rgb c)
{
    return {c, c, c, c};
}

constexpr Rgb kRed{200, 40, 40};
constexpr Rgb kGreen{40, 180, 60};
constexpr Rgb kBlue{50, 60, 200};
constexpr Rgb kMidGrey{128, 128, 128};

// The YCbCr and RGB rows share these values: samples are given as RGB in both, so the same colours
// must come back whichever way the file stores them.
const std::array<Samples, 4> kRgbQuadrants = {Samples{200, 40, 40}, Samples{40, 180, 60}, Samples{50, 60, 200},
                                              Samples{128, 128, 128}};
const std::array<Rgb, 4> kRgbExpected = {kRed, kGreen, kBlue, kMidGrey};

// Adobe-style CMYK: each sample is 255 - ink, so (R, G, B, 255) means that
// colour with no black, and (255, 255, 255, 128) a mid grey made of black ink.
const std::array<Samples, 4> kInvertedCmykQuadrants = {Samples{200, 40, 40, 255}, Samples{40, 180, 60, 255},
                                                       Samples{255, 255, 255, 128}, Samples{255, 255, 255, 255}};
// Colour times black sample over 255 gives the result: 255 * 128 / 255 = 128 for the third
// quadrant, and 200 * 255 / 255 = 200 for the red of the first.
const std::array<Rgb, 4> kInvertedCmykExpected = {kRed, kGreen, kMidGrey, Rgb{255, 255, 255}};

// Plain CMYK: each sample is the amount of ink.
const std::array<Samples, 4> kPlainCmykQuadrants = {Samples{55, 215, 215, 0}, Samples{0, 255, 255, 0},
                                                    Samples{0, 0, 0, 127}, Samples{0, 0, 0, 255}};
// With no black ink a channel is 255 minus its ink: 55, 215, 215 gives 200, 40, 40. Black ink of
// 127 on bare paper leaves 128, and full black ink leaves 0.
const std::array<Rgb, 4> kPlainCmykExpected = {kRed, Rgb{255, 0, 0}, kMidGrey, Rgb{0, 0, 0}};

// The sizes 33 x 21, 17 x 9 and 301 x 3 are not multiples of the 8-pixel block, so they exercise
// the padded edges. Those rows and the single pixel use one flat colour, because quadrants that
// small would blur into each other or vanish.
const GoodCase kGoodCases[] = {
    {"BaselineYCbCr", Storage::kYCbCr, Progression::kNone, 64, 48, kRgbQuadrants, kRgbExpected},
    {"ProgressiveYCbCr", Storage::kYCbCr, Progression::kSimple, 64, 48, kRgbQuadrants, kRgbExpected},
    {"BaselineRgb", Storage::kRgb, Progression::kNone, 64, 48, kRgbQuadrants, kRgbExpected},
    {"ProgressiveRgb", Storage::kRgb, Progression::kSimple, 64, 48, kRgbQuadrants, kRgbExpected},
    {"BaselineGrey",
     Storage::kGrey,
     Progression::kNone,
     64,
     48,
     {Samples{40}, Samples{100}, Samples{160}, Samples{220}},
     {Rgb{40, 40, 40}, Rgb{100, 100, 100}, Rgb{160, 160, 160}, Rgb{220, 220, 220}}},
    {"ProgressiveGreyOddSize", Storage::kGrey, Progression::kSimple, 33, 21, Same(Samples{128}), Same(kMidGrey)},
    {"GreyCoefficientScans", Storage::kGrey, Progression::kOneCoefficientPerScan, 40, 24, Same(Samples{128}),
     Same(kMidGrey)},
    {"BaselineAdobeCmyk", Storage::kAdobeCmyk, Progression::kNone, 64, 48, kInvertedCmykQuadrants,
     kInvertedCmykExpected},
    {"BaselineAdobeYcck", Storage::kAdobeYcck, Progression::kNone, 64, 48, kInvertedCmykQuadrants,
     kInvertedCmykExpected},
    {"ProgressiveAdobeCmyk", Storage::kAdobeCmyk, Progression::kSimple, 64, 48, kInvertedCmykQuadrants,
     kInvertedCmykExpected},
    {"BaselinePlainCmyk", Storage::kPlainCmyk, Progression::kNone, 64, 48, kPlainCmykQuadrants, kPlainCmykExpected},
    {"OnePixel", Storage::kYCbCr, Progression::kNone, 1, 1, Same(Samples{90, 150, 210}), Same(Rgb{90, 150, 210})},
    {"OddSizeYCbCr", Storage::kYCbCr, Progression::kNone, 17, 9, Same(Samples{128, 128, 128}), Same(kMidGrey)},
    {"WideStrip", Storage::kYCbCr, Progression::kSimple, 301, 3, Same(Samples{230, 230, 230}),
     Same(Rgb{230, 230, 230})},
};

class GoodPicture : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodPicture, DecodesToItsSizeAndColours)
{
    const GoodCase& c = GetParam();
    const int half_w = c.width / 2;
    const int half_h = c.height / 2;
    // Rows below the middle add 2 and columns right of it add 1, which matches the order of
    // `stored`: in a 64 x 48 picture, (40, 10) takes index 1, top right. For the single pixel both
    // halves are 0, so index 3 is used.
    const Bytes jpeg = EncodeJpeg(
        c.width, c.height,
        [&](int x, int y) { return c.stored[static_cast<std::size_t>((y < half_h ? 0 : 2) + (x < half_w ? 0 : 1))]; },
        EncodeOptions{c.storage, c.progression, 95});

    const auto picture = jpeg::DecodeJpeg(jpeg);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    ExpectWellFormed(*picture);

    // The middle of each quadrant, away from the blurred borders.
    const int xs[2] = {c.width / 4, (3 * c.width) / 4};
    // For 64 x 48 the sampled columns are 16 and 48 and the rows 12 and 36. For the 1 x 1 picture
    // all of them come to 0, which is still inside.
    const int ys[2] = {c.height / 4, (3 * c.height) / 4};
    for (std::size_t q = 0; q < 4; ++q) {
        // `q % 2` picks the column and `q / 2` the row, the same numbering the encoder callback
        // used.
        const int x = xs[q % 2];
        const int y = ys[q / 2];
        const Rgb got = PixelAt(*picture, x, y);
        const Rgb want = c.expected[q];
        SCOPED_TRACE("quadrant " + std::to_string(q) + " at " + std::to_string(x) + "," + std::to_string(y));
        // JPEG is lossy even at quality 95, and colour conversion rounds as well, so an exact
        // match cannot be asked for.
        EXPECT_NEAR(got.r, want.r, 8);
        EXPECT_NEAR(got.g, want.g, 8);
        EXPECT_NEAR(got.b, want.b, 8);
    }
}

// The row name becomes the last part of the test's name, so a single row can be run with
// --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Layouts, GoodPicture, testing::ValuesIn(kGoodCases), CaseName<GoodCase>);

// ------------------------------------------------------ size limits -------

struct LimitCase {
    std::string name;
    int width;
    int height;
    Progression progression;
    // Whether the decoder must return a picture; false means it must return nothing although the
    // file is valid.
    bool accepted;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

// The side limits are tested with a second side of 2, which keeps the area tiny so that the side
// alone decides. For the area, 4096 * 4096 = 16777216 pixels must pass and 4097 * 4096 = 16781312
// must not. A grey block has 64 coefficients, so one scan for each makes exactly 64 scans.
const LimitCase kLimitCases[] = {
    {"WidestAccepted", jpeg::kMaxSide, 2, Progression::kNone, true},
    {"TooWide", jpeg::kMaxSide + 1, 2, Progression::kNone, false},
    {"TooTall", 2, jpeg::kMaxSide + 1, Progression::kNone, false},
    {"LargestAreaAccepted", 4096, 4096, Progression::kNone, true},
    {"AreaTooLarge", 4097, 4096, Progression::kNone, false},
    {"SixtyFourScansAccepted", 16, 16, Progression::kOneCoefficientPerScan, true},
    {"TooManyScans", 16, 16, Progression::kOneBitPerScan, false},
};

class SizeLimit : public testing::TestWithParam<LimitCase> {};

// Valid pictures just inside and just outside the limits: the refusals are
// the decoder's own decision, not a side effect of damaged data.
TEST_P(SizeLimit, AcceptsUpToTheLimitAndNoFurther)
{
    const LimitCase& c = GetParam();
    // One flat grey component compresses very well, so even the largest case makes a modest file.
    const Bytes jpeg = EncodeJpeg(
        c.width, c.height, [](int, int) { return Samples{77}; }, EncodeOptions{Storage::kGrey, c.progression, 50});
    const auto picture = jpeg::DecodeJpeg(jpeg);
    // One comparison covers both directions: a refusal of a permitted picture fails just like
    // acceptance of an oversized one.
    ASSERT_EQ(picture.has_value(), c.accepted);
    if (picture) {
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        ASSERT_EQ(picture->pixels.size(), 4 * static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
        // The bottom right pixel is the last one written, so its value shows that the rows were
        // filled right to the end.
        const Rgb last = PixelAt(*picture, c.width - 1, c.height - 1);
        EXPECT_NEAR(last.g, 77, 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, SizeLimit, testing::ValuesIn(kLimitCases), CaseName<LimitCase>);

// ------------------------------------------------------ refused input -----

Bytes Concat(Bytes a, const Bytes& b)
{
    // `a` is taken by value and extended, so constants such as kSoi can be passed without being
    // changed.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `end` must not exceed the size of the embedded picture; it is not checked here. Callers take it
// from EmbeddedLayout, which describes the same bytes.
Bytes PictureUpTo(std::size_t end)
{
    const Bytes picture = EmbeddedPicture();
    return Bytes(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(end));
}

// The picture with its frame header saying `height` x `width`.
Bytes PictureWithDimensions(unsigned height, unsigned width)
{
    Bytes picture = EmbeddedPicture();
    // The layout is read from another copy of the same bytes, so its offsets hold for `picture`
    // too.
    const auto layout = EmbeddedLayout();
    const auto* sof = picture_test::FindSegment(layout, 0xC0);
    if (sof == nullptr) {
        ADD_FAILURE() << "no SOF0 segment";
        return picture;
    }
    const std::size_t at = sof->offset + 5; // FF C0, length (2), precision (1)
    // Big-endian, height before width: 450 is written as 01 C2 and 600 as 02 58. The scan data
    // stays as it was, so the header no longer agrees with it.
    picture[at] = static_cast<unsigned char>(height >> 8);
    picture[at + 1] = static_cast<unsigned char>(height & 0xFF);
    picture[at + 2] = static_cast<unsigned char>(width >> 8);
    picture[at + 3] = static_cast<unsigned char>(width & 0xFF);
    return picture;
}

struct RefusedCase {
    std::string name;
    // A function rather than ready bytes, so the input is built when its test runs and not while
    // the table is initialised. A failure recorded while building it then counts against the right
    // test.
    Bytes (*make)();
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

const Bytes kSoi = {0xFF, 0xD8};
const Bytes kEoi = {0xFF, 0xD9};

// The rows go from data that is no JPEG at all, through headers with too little or no scan data,
// to headers that make impossible claims. 600 x 450 has four times the pixels of 300 x 225, so the
// scan runs out early; 60000 x 60000 is 3.6 billion pixels, far past the area refused in
// kLimitCases.
const RefusedCase kRefusedCases[] = {
    {"Empty", [] { return Bytes{}; }},
    {"OneByte", [] { return Bytes{0xFF}; }},
    {"StartMarkerOnly", [] { return kSoi; }},
    {"StartAndEndMarkersOnly", [] { return Concat(kSoi, kEoi); }},
    {"Text",
     [] {
         const std::string text = "This is a letter, not a picture.";
         return Bytes(text.begin(), text.end());
     }},
    {"PngSignature",
     [] {
         return Concat({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Bytes(64, 0));
     }},
    {"AllOnes", [] { return Bytes(2000, 0xFF); }},
    {"AllZeros", [] { return Bytes(2000, 0x00); }},
    {"RandomBytes", [] { return RandomBytes(20240601u, 4096); }},
    {"RandomBytesAfterStartMarker", [] { return Concat(kSoi, RandomBytes(7u, 4096)); }},
    {"HeadersWithoutScan", [] { return PictureUpTo(EmbeddedLayout().scan_begin); }},
    {"HeadersThenEndMarker", [] { return Concat(PictureUpTo(EmbeddedLayout().scan_begin), kEoi); }},
    {"HalfTheScanThenEndMarker",
     [] {
         const auto layout = EmbeddedLayout();
         return Concat(PictureUpTo((layout.scan_begin + layout.scan_end) / 2), kEoi);
     }},
    {"ZeroHeight", [] { return PictureWithDimensions(0, kPictureWidth); }},
    {"ZeroWidth", [] { return PictureWithDimensions(kPictureHeight, 0); }},
    {"HugeDimensions", [] { return PictureWithDimensions(60000, 60000); }},
    {"LargerThanItsData", [] { return PictureWithDimensions(450, 600); }},
    {"TwoComponents",
     [] {
         return EncodeJpeg(
             16, 16,
             [](int, int) {
                 return Samples{10, 20};
             },
             EncodeOptions{Storage::kTwoUnknown, Progression::kNone, 90});
     }},
};

class RefusedInput : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedInput, DecodesToNothing)
{
    const Bytes bytes = GetParam().make();
    // Reaching this check at all matters too: libjpeg's default error handler ends the process, so
    // the decoder must have replaced it.
    EXPECT_FALSE(jpeg::DecodeJpeg(bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(Damaged, RefusedInput, testing::ValuesIn(kRefusedCases), CaseName<RefusedCase>);

// Truncation anywhere: at every 97th byte and at the interesting places,
// for the baseline background and for a progressive picture.
std::vector<std::size_t> CutPoints(std::size_t size, std::size_t step)
{
    // A set keeps the cuts sorted and drops the duplicate when the last step already lands on
    // `size - 1`. `size` must not be 0, or `size - 1` would wrap.
    std::set<std::size_t> cuts;
    for (std::size_t at = 0; at < size; at += step) {
        cuts.insert(at);
    }
    // With size 200 and step 97 the cuts are 0, 97, 194 and 199. The last one, a single missing
    // byte, is the hardest to notice.
    cuts.insert(size - 1);
    return {cuts.begin(), cuts.end()};
}

TEST(Truncation, TheBackgroundCutAnywhereDecodesToNothing)
{
    const Bytes picture = EmbeddedPicture();
    // Without this control, a decoder that refused everything would pass the test.
    ASSERT_TRUE(jpeg::DecodeJpeg(picture).has_value()) << "the whole picture must decode";
    const auto layout = EmbeddedLayout();

    // Positions added below may repeat one another or a regular step; that costs a little time and
    // nothing else.
    std::vector<std::size_t> cuts = CutPoints(picture.size(), 97);
    cuts.push_back(2); // just after the start marker
    for (const auto& segment : layout.segments) {
        cuts.push_back(segment.offset);     // before the segment
        cuts.push_back(segment.offset + 5); // inside it
    }
    cuts.push_back(layout.scan_begin);                         // no scan data at all
    cuts.push_back(layout.scan_begin + 1);                     // its first byte
    cuts.push_back((layout.scan_begin + layout.scan_end) / 2); // half of it
    cuts.push_back(layout.scan_end - 1);                       // all but its last byte
    cuts.push_back(layout.scan_end);                           // all of it, no end marker
    cuts.push_back(layout.scan_end + 1);                       // half an end marker

    for (const std::size_t cut : cuts) {
        // A cut equal to the size would be the whole picture, which does decode, so it must stay
        // strictly below.
        ASSERT_LT(cut, picture.size());
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(picture.size()));
        EXPECT_FALSE(jpeg::DecodeJpeg(std::span(picture.data(), cut)).has_value());
    }
}

TEST(Truncation, AProgressivePictureCutAnywhereDecodesToNothing)
{
    // A gradient gives the scans real content to lose. The largest values, 95 * 2 = 190 and 63 * 3
    // = 189, still fit into a byte.
    const Bytes jpeg = EncodeJpeg(
        96, 64,
        [](int x, int y) {
            return Samples{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3), 90};
        },
        EncodeOptions{Storage::kYCbCr, Progression::kSimple, 90});
    ASSERT_TRUE(jpeg::DecodeJpeg(jpeg).has_value()) << "the whole picture must decode";
    for (const std::size_t cut : CutPoints(jpeg.size(), 41)) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(jpeg.size()));
        EXPECT_FALSE(jpeg::DecodeJpeg(std::span(jpeg.data(), cut)).has_value());
    }
}

// ------------------------------------------------- tolerated damage -------

struct JunkCase {
    std::string name;
    // Picks the insertion point from the layout of the undamaged picture, as an offset into its
    // bytes.
    std::size_t (*where)(const picture_test::Layout&);
};

void PrintTo(const JunkCase& c, std::ostream* os)
{
    *os << c.name;
}

const JunkCase kJunkCases[] = {
    {"BeforeFrameHeader", [](const picture_test::Layout& l) { return picture_test::FindSegment(l, 0xC0)->offset; }},
    {"BetweenScanAndEndMarker", [](const picture_test::Layout& l) { return l.scan_end; }},
};

class StrayBytes : public testing::TestWithParam<JunkCase> {};

// Stray bytes before a marker are a corrupt-data warning that libjpeg steps
// over; the picture is still complete and must come back unchanged.
TEST_P(StrayBytes, AreSteppedOver)
{
    const Bytes picture = EmbeddedPicture();
    const auto layout = EmbeddedLayout();
    // The first row's function dereferences the frame header segment without a check, so it has to
    // be known to exist before `where` is called.
    ASSERT_NE(picture_test::FindSegment(layout, 0xC0), nullptr);
    Bytes damaged = picture;
    const std::size_t at = GetParam().where(layout);
    // None of these bytes is 0xFF, so they cannot be mistaken for the start of a marker.
    const Bytes junk = {0x12, 0x34, 0x56};
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), junk.begin(), junk.end());

    const auto clean = jpeg::DecodeJpeg(picture);
    const auto recovered = jpeg::DecodeJpeg(damaged);
    ASSERT_TRUE(clean.has_value());
    ASSERT_TRUE(recovered.has_value());
    EXPECT_EQ(recovered->width, clean->width);
    EXPECT_EQ(recovered->height, clean->height);
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would try to print two buffers of 4 *
    // 300 * 225 = 270000 bytes on a mismatch.
    EXPECT_TRUE(recovered->pixels == clean->pixels);
}

INSTANTIATE_TEST_SUITE_P(Junk, StrayBytes, testing::ValuesIn(kJunkCases), CaseName<JunkCase>);

// Flipped bytes: the result may be a garbled picture or nothing, but never a
// crash, and a picture that comes back is whole and well formed.
TEST(FlippedBytes, InTheScanGiveAWholePictureOrNothing)
{
    const Bytes picture = EmbeddedPicture();
    const auto layout = EmbeddedLayout();
    // The fixed seed makes all trials repeatable, so the trial number in a failure message is
    // enough to find the damaged input again.
    std::mt19937 engine(4242u);
    int decoded = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Bytes damaged = picture;
        const int flips = 1 + static_cast<int>(engine() % 4);
        for (int f = 0; f < flips; ++f) {
            // Stays within the scan data, from `scan_begin` up to but not including `scan_end`, so
            // the headers and the end marker are left alone.
            const std::size_t at = layout.scan_begin + engine() % (layout.scan_end - layout.scan_begin);
            // The XOR value runs from 1 to 255; 0 is left out because it would change nothing.
            damaged[at] ^= static_cast<unsigned char>(1u + engine() % 255u);
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        const auto result = jpeg::DecodeJpeg(damaged);
        if (result) {
            ++decoded;
            // The frame header was not touched, so a picture that comes back must still have the
            // original size.
            EXPECT_EQ(result->width, kPictureWidth);
            EXPECT_EQ(result->height, kPictureHeight);
            ExpectWellFormed(*result);
        }
    }
    // Most flips only garble the picture; if none decoded, every corrupt-data
    // warning would be treated as fatal.
    EXPECT_GT(decoded, 0);
}

TEST(FlippedBytes, InTheHeadersGiveAWellFormedPictureOrNothing)
{
    const Bytes picture = EmbeddedPicture();
    const auto layout = EmbeddedLayout();
    std::mt19937 engine(777u);
    for (int trial = 0; trial < 400; ++trial) {
        Bytes damaged = picture;
        // Starts at 2 to spare the start marker, without which the input would be refused at once,
        // and ends just before the scan data.
        const std::size_t at = 2 + engine() % (layout.scan_begin - 2);
        damaged[at] ^= static_cast<unsigned char>(1u + engine() % 255u);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", byte " + std::to_string(at));
        const auto result = jpeg::DecodeJpeg(damaged);
        if (result) {
            // A flip may hit the size fields, so the original dimensions cannot be expected here,
            // just the limits and a buffer that matches whatever size is reported.
            EXPECT_LE(result->width, jpeg::kMaxSide);
            EXPECT_LE(result->height, jpeg::kMaxSide);
            ExpectWellFormed(*result);
        }
    }
}

// libjpeg prints warnings and errors to stderr unless told otherwise.
TEST(Quiet, DamagedInputPrintsNothing)
{
    const Bytes picture = EmbeddedPicture();
    const auto layout = EmbeddedLayout();
    Bytes with_junk = picture;
    // The same kind of damage that StrayBytes expects to be stepped over, so it takes the decoder
    // down its warning path rather than its refusal path.
    with_junk.insert(with_junk.begin() + static_cast<std::ptrdiff_t>(layout.scan_end), {0x12, 0x34});
    Bytes flipped = picture;
    flipped[(layout.scan_begin + layout.scan_end) / 2] ^= 0x5A;

    // All stderr output is held back from here until GetCapturedStderr, so the expectations wait
    // until the capture has ended.
    testing::internal::CaptureStderr();
    const bool garbage = jpeg::DecodeJpeg(RandomBytes(1u, 500)).has_value();
    const bool cut = jpeg::DecodeJpeg(std::span(picture.data(), picture.size() / 2)).has_value();
    const bool junk = jpeg::DecodeJpeg(with_junk).has_value();
    // The result is ignored on purpose: a changed scan byte may give a garbled picture or nothing,
    // and this test cares just about the silence.
    jpeg::DecodeJpeg(flipped);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(garbage);
    EXPECT_FALSE(cut);
    // Shows that the warning case really went through to a picture, so the empty output covers
    // warnings as well as errors.
    EXPECT_TRUE(junk);
    EXPECT_EQ(printed, "");
}

} // namespace
