// make_background: draws the background picture of our windows, a pale grey
// rock rising out of white mist, and writes it as a baseline JPEG with a small
// Exif block.
//
//   make_background <output.jpg> [width]
//
// The picture is 300 x 225; a width of more than 300 draws the same scene
// with that many pixels across, for screens of a higher density (the page
// offers it in several sizes). Its byte budget grows with the width.
//
// The picture is computed, not photographed: a rock silhouette with a ragged
// ridge, value-noise texture and soft lighting, a fainter rock further away,
// banks of fog that swallow the foot of the rocks, and a little film grain.
// Everything is then washed out towards white so that black label text stays
// easy to read on every part of it (the darkest pixel is kept well above
// luma 200 of 255).
//
// All randomness comes from fixed seeds and integer hashing, so the same
// program and the same libjpeg write the same file. After writing, the tool
// decodes its own output and prints the size and the luma statistics.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

namespace {

// The scene's size, in the pixels of the picture at its own size.
constexpr int kWidth = 300;
constexpr int kHeight = 225;

// The encoder picks the best quality whose file fits this budget.
constexpr std::size_t kByteBudget = 6144;
constexpr int kBestQuality = 95;
constexpr int kWorstQuality = 20;

// Tone mapping: "ink" 0 is the whitest mist, 1 the darkest rock. The darkest
// possible value stays at kPaperLuma - kInkRange.
constexpr double kPaperLuma = 251.0;
constexpr double kInkRange = 50.0;

// ---------------------------------------------------------------- noise ----

std::uint32_t HashInt(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Uniform value in [0, 1) for a lattice point.
double Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return static_cast<double>(HashInt(x, y, seed) >> 8) / 16777216.0;
}

double SmoothStep01(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return SmoothStep01(t);
}

double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Smoothly interpolated lattice noise in [0, 1).
double ValueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = SmoothStep01(x - fx);
    const double ty = SmoothStep01(y - fy);
    const double top = Mix(Lattice(ix, iy, seed), Lattice(ix + 1, iy, seed), tx);
    const double bottom = Mix(Lattice(ix, iy + 1, seed), Lattice(ix + 1, iy + 1, seed), tx);
    return Mix(top, bottom, ty);
}

// Fractal sum of octaves, normalised to [0, 1).
double Fbm(double x, double y, int octaves, std::uint32_t seed, double gain = 0.5)
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        total += amplitude;
        amplitude *= gain;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / total;
}

// Sharp creases where the noise crosses its middle: cracks and ledges.
double Ridges(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        const double n = ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 57u);
        sum += amplitude * (1.0 - std::fabs(2.0 * n - 1.0));
        total += amplitude;
        amplitude *= 0.5;
        x *= 2.1;
        y *= 2.1;
    }
    return sum / total;
}

// Signed grain in [-0.5, 0.5), different for every pixel.
double Grain(int x, int y)
{
    return Lattice(x, y, 0xF11Bu) - 0.5;
}

// The grain of the picture at its own size at the scene's point (x, y),
// blended between its pixels' centres, so that a larger drawing shows the
// same grain rather than a finer one. At a pixel's centre it is that pixel's.
double SceneGrain(double x, double y)
{
    const double gx = x - 0.5;
    const double gy = y - 0.5;
    const int ix = static_cast<int>(std::floor(gx));
    const int iy = static_cast<int>(std::floor(gy));
    const double fx = gx - ix;
    const double fy = gy - iy;
    const double top = Grain(ix, iy) + (Grain(ix + 1, iy) - Grain(ix, iy)) * fx;
    const double bottom = Grain(ix, iy + 1) + (Grain(ix + 1, iy + 1) - Grain(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// ---------------------------------------------------------------- scene ----

// Height (y, from the top) of the main rock's upper edge at column x; larger
// than kHeight where there is no rock.
double MainRockTop(double x)
{
    // A broad crag leaning to the right: steep left face, a summit near x 190,
    // a shoulder falling away to the right edge.
    double base;
    if (x < 62.0) {
        return 1e9;
    }
    if (x < 190.0) {
        const double t = (x - 62.0) / 128.0;
        base = Mix(205.0, 44.0, std::pow(t, 0.75));
    } else {
        const double t = (x - 190.0) / 110.0;
        base = Mix(44.0, 96.0, SmoothStep01(std::clamp(t, 0.0, 1.0)));
    }
    const double ragged = (Fbm(x / 23.0, 3.7, 5, 11u) - 0.5) * 30.0;
    const double notch = -14.0 * std::exp(-((x - 232.0) * (x - 232.0)) / 90.0);
    return base + ragged - notch;
}

// The smaller, farther rock on the left.
double FarRockTop(double x)
{
    if (x < -20.0 || x > 150.0) {
        return 1e9;
    }
    const double t = (x - 55.0) / 75.0;
    const double dome = 118.0 + 55.0 * t * t;
    const double ragged = (Fbm(x / 17.0, 9.1, 4, 23u) - 0.5) * 16.0;
    return dome + ragged;
}

// Coverage of a silhouette whose top edge is at `top`, softened by `soft`
// pixels (mist blurs the outline).
double Coverage(double y, double top, double soft)
{
    return SmoothStep(top - soft, top + soft, y);
}

// Ink of the main rock's surface at (x, y), before the mist.
double RockSurfaceInk(double x, double y)
{
    // Warp the coordinates a little so that no lattice lines show.
    const double wx = x + 14.0 * (Fbm(x / 45.0, y / 45.0, 3, 211u) - 0.5);
    const double wy = y + 14.0 * (Fbm(x / 45.0, y / 45.0, 3, 223u) - 0.5);

    // A height field for the lighting: large boulders plus finer pitting.
    const auto height = [](double px, double py) {
        return 0.7 * Fbm(px / 34.0, py / 27.0, 5, 301u) + 0.3 * Ridges(px / 21.0, py / 31.0, 3, 401u);
    };
    const double e = 1.5;
    const double dx = (height(wx + e, wy) - height(wx - e, wy)) / (2.0 * e);
    const double dy = (height(wx, wy + e) - height(wx, wy - e)) / (2.0 * e);
    // Light from the upper left.
    const double slope = 14.0;
    const double nx = -dx * slope;
    const double ny = -dy * slope;
    const double nz = 1.0;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double lambert = std::clamp((nx * -0.55 + ny * -0.55 + nz * 0.63) / len, 0.0, 1.0);

    // Cracks running steeply down the face, and faint slanting strata.
    const double cu = 0.26 * wx + 0.97 * wy;
    const double cv = 0.97 * wx - 0.26 * wy;
    const double cracks = std::pow(Ridges(cv / 16.0, cu / 60.0, 2, 503u), 7.0);
    const double su = 0.98 * wx + 0.20 * wy;
    const double sv = -0.20 * wx + 0.98 * wy;
    const double strata = std::pow(Ridges(su / 80.0, sv / 13.0, 2, 607u), 9.0);

    // The left face is in shadow, the summit catches the light.
    const double face = SmoothStep(150.0, 60.0, x) * 0.16;

    double ink = 0.55 + 0.55 * (0.62 - lambert) + face;
    ink += 0.30 * cracks + 0.12 * strata;
    ink += (Fbm(wx / 6.0, wy / 6.0, 3, 709u) - 0.5) * 0.20;
    return std::clamp(ink, 0.0, 1.0);
}

// How much the mist hides what lies behind it at (x, y): 0 clear, 1 opaque.
double MistDensity(double x, double y)
{
    // A bank of fog lying on the ground, thick at the bottom.
    const double bank = SmoothStep(95.0, 215.0, y);
    // Drifting wisps, stretched sideways.
    const double wisps = Fbm(x / 95.0, y / 22.0, 4, 811u);
    const double drift = SmoothStep(0.35, 0.8, wisps) * 0.55;
    // Overall haze: even the nearest rock is far off in the fog.
    const double haze = 0.22;
    const double clear = (1.0 - haze) * (1.0 - bank * 0.92) * (1.0 - drift);
    return 1.0 - clear;
}

struct Rgb {
    double r;
    double g;
    double b;
};

// Pixel (px, py) of a drawing `scale` times the scene's size.
Rgb ScenePixel(int px, int py, double scale)
{
    const double x = (px + 0.5) / scale;
    const double y = (py + 0.5) / scale;

    // The mist itself: a faint grey veil, slightly darker towards the top,
    // mottled at a large scale.
    double ink = 0.10 * SmoothStep(140.0, 0.0, y) + 0.07 * Fbm(x / 120.0, y / 60.0, 3, 907u);

    // The far rock, drowned in the mist.
    const double far = Coverage(y, FarRockTop(x), 3.5);
    if (far > 0.0) {
        const double farInk = 0.42 + (Fbm(x / 12.0, y / 12.0, 3, 1009u) - 0.5) * 0.25;
        const double seen = 0.42 * (1.0 - SmoothStep(120.0, 190.0, y));
        ink = Mix(ink, farInk, far * seen);
    }

    // The main rock.
    const double main = Coverage(y, MainRockTop(x), 1.6);
    if (main > 0.0) {
        const double seen = 1.0 - MistDensity(x, y);
        ink = Mix(ink, RockSurfaceInk(x, y), main * seen);
    }

    // Film grain, a little stronger in the darker parts.
    ink += SceneGrain(x, y) * (0.065 + 0.06 * ink);
    ink = std::clamp(ink, 0.0, 1.0);

    const double luma = kPaperLuma - ink * kInkRange;
    // A faint cool cast all over, as in a photograph taken in fog.
    return Rgb{luma - 1.0, luma, luma + 1.5};
}

struct Raster {
    int width;
    int height;
};

std::vector<unsigned char> RenderScene(Raster size)
{
    const double scale = static_cast<double>(size.width) / kWidth;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 3);
    std::size_t i = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const Rgb p = ScenePixel(x, y, scale);
            for (const double c : {p.r, p.g, p.b}) {
                rgb[i++] = static_cast<unsigned char>(std::lround(std::clamp(c, 0.0, 255.0)));
            }
        }
    }
    return rgb;
}

// ----------------------------------------------------------------- Exif ----

// One IFD entry of a little-endian TIFF structure.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type; // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED
    std::uint32_t count;
    std::vector<std::uint8_t> value; // already in little-endian byte order
};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFFu));
    }
}

TiffEntry Short(std::uint16_t tag, std::uint16_t v)
{
    TiffEntry e{tag, 3, 1, {}};
    PutU16(e.value, v);
    return e;
}

TiffEntry Long(std::uint16_t tag, std::uint32_t v)
{
    TiffEntry e{tag, 4, 1, {}};
    PutU32(e.value, v);
    return e;
}

TiffEntry Rational(std::uint16_t tag, std::uint32_t num, std::uint32_t den)
{
    TiffEntry e{tag, 5, 1, {}};
    PutU32(e.value, num);
    PutU32(e.value, den);
    return e;
}

TiffEntry Ascii(std::uint16_t tag, std::string_view text)
{
    TiffEntry e{tag, 2, static_cast<std::uint32_t>(text.size() + 1), {}};
    e.value.assign(text.begin(), text.end());
    e.value.push_back(0);
    return e;
}

TiffEntry Undefined(std::uint16_t tag, std::array<std::uint8_t, 4> bytes)
{
    return TiffEntry{tag, 7, 4, {bytes.begin(), bytes.end()}};
}

std::uint32_t PaddedSize(const std::vector<std::uint8_t>& v)
{
    return static_cast<std::uint32_t>((v.size() + 1) & ~std::size_t{1});
}

// Bytes an IFD occupies, including the values that do not fit in an entry.
std::uint32_t IfdSize(const std::vector<TiffEntry>& entries)
{
    std::uint32_t size = 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    for (const TiffEntry& e : entries) {
        if (e.value.size() > 4) {
            size += PaddedSize(e.value);
        }
    }
    return size;
}

// Appends an IFD that starts at TIFF offset `offset` (== out.size() - base).
void PutIfd(std::vector<std::uint8_t>& out, std::size_t base, const std::vector<TiffEntry>& entries)
{
    const auto offset = static_cast<std::uint32_t>(out.size() - base);
    std::uint32_t data = offset + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    PutU16(out, static_cast<std::uint16_t>(entries.size()));
    for (const TiffEntry& e : entries) {
        PutU16(out, e.tag);
        PutU16(out, e.type);
        PutU32(out, e.count);
        if (e.value.size() > 4) {
            PutU32(out, data);
            data += PaddedSize(e.value);
        } else {
            std::vector<std::uint8_t> inline_value = e.value;
            inline_value.resize(4, 0);
            out.insert(out.end(), inline_value.begin(), inline_value.end());
        }
    }
    PutU32(out, 0); // no further IFD
    for (const TiffEntry& e : entries) {
        if (e.value.size() > 4) {
            out.insert(out.end(), e.value.begin(), e.value.end());
            if (e.value.size() % 2 != 0) {
                out.push_back(0);
            }
        }
    }
}

// The APP1 payload: "Exif\0\0" and a little-endian TIFF structure with IFD0
// (description, orientation, resolution, software) and an Exif IFD.
std::vector<std::uint8_t> ExifBlock(Raster size)
{
    std::vector<TiffEntry> exif = {
        Undefined(0x9000, {'0', '2', '3', '2'}),               // ExifVersion
        Undefined(0x9101, {1, 2, 3, 0}),                       // ComponentsConfiguration: Y Cb Cr
        Undefined(0xA000, {'0', '1', '0', '0'}),               // FlashpixVersion
        Short(0xA001, 1),                                      // ColorSpace: sRGB
        Long(0xA002, static_cast<std::uint32_t>(size.width)),  // PixelXDimension
        Long(0xA003, static_cast<std::uint32_t>(size.height)), // PixelYDimension
    };
    std::vector<TiffEntry> ifd0 = {
        Ascii(0x010E, "Rock in the mist. Drawn for Livandra by its make_background tool."),
        Short(0x0112, 1),        // Orientation: top-left
        Rational(0x011A, 72, 1), // XResolution
        Rational(0x011B, 72, 1), // YResolution
        Short(0x0128, 2),        // ResolutionUnit: inch
        Ascii(0x0131, "Livandra make_background"),
        Short(0x0213, 1), // YCbCrPositioning: centred
        Long(0x8769, 0),  // Exif IFD pointer, filled in below
    };
    constexpr std::uint32_t kIfd0Offset = 8;
    ifd0.back() = Long(0x8769, kIfd0Offset + IfdSize(ifd0));

    std::vector<std::uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
    const std::size_t base = out.size();
    out.push_back('I');
    out.push_back('I');
    PutU16(out, 42);
    PutU32(out, kIfd0Offset);
    PutIfd(out, base, ifd0);
    PutIfd(out, base, exif);
    return out;
}

// ---------------------------------------------------------------- JPEG -----

std::vector<unsigned char> Encode(const std::vector<unsigned char>& rgb, Raster raster, int quality,
                                  const std::vector<std::uint8_t>& exif)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr); // a failure here is a bug: report it and exit
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(raster.width);
    cinfo.image_height = static_cast<JDIMENSION>(raster.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    // Exif files carry the APP1 block instead of a JFIF header.
    cinfo.write_JFIF_header = FALSE;

    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
    const std::size_t stride = static_cast<std::size_t>(raster.width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const rows but does not write to them.
        JSAMPROW row = const_cast<unsigned char*>(rgb.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    std::vector<unsigned char> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

struct LumaStats {
    double min = 255.0;
    double mean = 0.0;
    double max = 0.0;
};

// Decodes what we wrote and measures its luma (Rec. 601 weights).
LumaStats Measure(const std::vector<unsigned char>& jpeg)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(static_cast<std::size_t>(cinfo.output_width) * 3);
    LumaStats stats;
    double sum = 0.0;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&cinfo, &p, 1);
        for (std::size_t i = 0; i < row.size(); i += 3) {
            const double y = 0.299 * row[i] + 0.587 * row[i + 1] + 0.114 * row[i + 2];
            stats.min = std::min(stats.min, y);
            stats.max = std::max(stats.max, y);
            sum += y;
        }
    }
    stats.mean = sum / (static_cast<double>(cinfo.output_width) * cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return stats;
}

} // namespace

int main(int argc, char** argv)
{
    const int width = argc == 3 ? std::atoi(argv[2]) : kWidth;
    if (argc < 2 || argc > 3 || width < kWidth || width % 4 != 0) {
        std::cerr << "usage: make_background <output.jpg> [width: 300 or more, a multiple of 4]\n";
        return 2;
    }
    const Raster size{width, width * kHeight / kWidth};
    const auto budget =
        static_cast<std::size_t>(static_cast<double>(kByteBudget) * std::sqrt(static_cast<double>(width) / kWidth));
    const std::vector<unsigned char> rgb = RenderScene(size);
    const std::vector<std::uint8_t> exif = ExifBlock(size);

    std::vector<unsigned char> jpeg;
    int quality = kBestQuality;
    for (; quality >= kWorstQuality; --quality) {
        jpeg = Encode(rgb, size, quality, exif);
        if (jpeg.size() <= budget) {
            break;
        }
    }

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    if (!file) {
        std::cerr << "make_background: cannot write " << argv[1] << '\n';
        return 1;
    }

    const LumaStats stats = Measure(jpeg);
    std::printf("%s: %zu bytes, quality %d, luma min %.1f mean %.1f max %.1f\n", argv[1], jpeg.size(), quality,
                stats.min, stats.mean, stats.max);
    return 0;
}
