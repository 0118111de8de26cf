// Writes the hand-made part of the fuzzing corpus: tiny JPEGs of every kind
// the decoder meets (baseline and progressive, greyscale, YCbCr with several
// samplings, RGB, CMYK and YCCK with and without an Adobe marker, restart
// markers, arithmetic coding, separate scans per component) and damaged
// variants of them, each a starting point the fuzzer could hardly find on
// its own.
//
//   make_fuzz_seeds <folder>
//
// Built only on request (target make_fuzz_seeds); the files it writes are
// committed in tests/fuzz/corpus/ under names starting with "seed-". The
// pictures are written by the picture tests' encoder (tests/picture/
// jpeg_samples.h), which is libjpeg's own, so the output is the same on every
// run with the same library.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include "jpeg_samples.h"

namespace {

using Bytes = std::vector<unsigned char>;
using picture_test::EncodeOptions;
using picture_test::Progression;
using picture_test::Storage;

constexpr Progression kProgressive = Progression::kSimple; // libjpeg's script

struct Options {
    int width = 19;
    int height = 13;
    // One even grey instead of the busy pattern: keeps long strips small.
    bool flat = false;
    // YCbCr at 4:2:0 (libjpeg's sampling when none is asked for).
    EncodeOptions jpeg{.storage = Storage::kYCbCr, .quality = 85};
};

// Sampling factors of the first component: 2x2 is 4:2:0, 1x1 is 4:4:4.
void Sampling(Options& o, int h, int v)
{
    o.jpeg.luma_h_samp = h;
    o.jpeg.luma_v_samp = v;
}

// A picture with edges and gradients, so that the scans carry AC
// coefficients of many sizes and not just flat blocks.
unsigned char Sample(int x, int y, int c)
{
    const int v = (x * 37 + y * 11 + c * 71) ^ ((x / 3) * (y / 2) * 29 + c * 13);
    return static_cast<unsigned char>(((x + y) % 7 == 0) ? 255 - (v & 0xFF) : v & 0xFF);
}

Bytes Encode(const Options& o)
{
    const bool flat = o.flat;
    return picture_test::EncodeJpeg(
        o.width, o.height,
        [flat](int x, int y) {
            picture_test::Samples s{};
            for (int c = 0; c < static_cast<int>(s.size()); ++c) {
                s[static_cast<std::size_t>(c)] = flat ? 128 : Sample(x, y, c);
            }
            return s;
        },
        o.jpeg);
}

// A comment, a minimal Exif block and an ICC profile header, as cameras and
// editors write them; the decoder must step over all three.
std::vector<picture_test::ExtraMarker> Markers()
{
    const std::string text = "made for the fuzzer";
    const Bytes exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string icc = "ICC_PROFILE";
    icc.push_back('\0');
    icc.push_back('\1');
    icc.push_back('\1');
    icc.append(32, 'p');
    return {
        {JPEG_COM, Bytes(text.begin(), text.end())},
        {JPEG_APP0 + 1, exif},
        {JPEG_APP0 + 2, Bytes(icc.begin(), icc.end())},
    };
}

// Offset of the first marker `code` (the 0xFF before it), or npos.
std::size_t FindMarker(const Bytes& b, unsigned char code, std::size_t from = 0)
{
    for (std::size_t i = from; i + 1 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == code) {
            return i;
        }
    }
    return std::string::npos;
}

// Offset where the first scan's compressed data begins.
std::size_t ScanDataStart(const Bytes& b)
{
    const std::size_t sos = FindMarker(b, 0xDA);
    return sos + 2 + (static_cast<std::size_t>(b[sos + 2]) << 8 | b[sos + 3]);
}

void Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder / ("seed-" + name + ".jpg"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "cannot write " << name << "\n";
        std::exit(1);
    }
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::cerr << "make_fuzz_seeds: " << what << "\n";
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    // Good pictures of every kind.
    const Options base;
    Write(folder, "baseline-420", Encode(base));
    auto with = [&](auto change) {
        Options o = base;
        change(o);
        return Encode(o);
    };
    Write(folder, "baseline-444", with([](Options& o) { Sampling(o, 1, 1); }));
    Write(folder, "baseline-422", with([](Options& o) { Sampling(o, 2, 1); }));
    Write(folder, "baseline-440", with([](Options& o) { Sampling(o, 1, 2); }));
    Write(folder, "baseline-411", with([](Options& o) { Sampling(o, 4, 1); }));
    Write(folder, "baseline-1x1", with([](Options& o) {
              o.width = 1;
              o.height = 1;
          }));
    Write(folder, "baseline-wide-strip", with([](Options& o) {
              o.width = 70;
              o.height = 2;
          }));
    Write(folder, "baseline-optimized-q100", with([](Options& o) {
              o.jpeg.optimize = true;
              o.jpeg.quality = 100;
          }));
    Write(folder, "baseline-q5", with([](Options& o) { o.jpeg.quality = 5; }));
    Write(folder, "baseline-restart-every-mcu", with([](Options& o) { o.jpeg.restart_interval = 1; }));
    Write(folder, "baseline-restart-every-row", with([](Options& o) {
              o.jpeg.restart_in_rows = 1;
              o.height = 40;
          }));
    Write(folder, "baseline-scan-per-component", with([](Options& o) {
              o.jpeg.progression = Progression::kScanPerComponent;
              Sampling(o, 2, 1);
          }));
    Write(folder, "baseline-markers", with([](Options& o) { o.jpeg.markers = Markers(); }));
    Write(folder, "arithmetic-420", with([](Options& o) { o.jpeg.arithmetic = true; }));
    Write(folder, "arithmetic-progressive", with([](Options& o) {
              o.jpeg.arithmetic = true;
              o.jpeg.progression = kProgressive;
              o.jpeg.restart_interval = 2;
          }));
    Write(folder, "progressive-420", with([](Options& o) { o.jpeg.progression = kProgressive; }));
    Write(folder, "progressive-444", with([](Options& o) {
              o.jpeg.progression = kProgressive;
              Sampling(o, 1, 1);
          }));
    Write(folder, "progressive-restart", with([](Options& o) {
              o.jpeg.progression = kProgressive;
              o.jpeg.restart_interval = 1;
          }));
    Write(folder, "grey", with([](Options& o) { o.jpeg.storage = Storage::kGrey; }));
    Write(folder, "grey-progressive", with([](Options& o) {
              o.jpeg.storage = Storage::kGrey;
              o.jpeg.progression = kProgressive;
          }));
    Write(folder, "rgb", with([](Options& o) { o.jpeg.storage = Storage::kRgb; }));
    Write(folder, "rgb-progressive", with([](Options& o) {
              o.jpeg.storage = Storage::kRgb;
              o.jpeg.progression = kProgressive;
          }));
    Write(folder, "cmyk-adobe", with([](Options& o) { o.jpeg.storage = Storage::kAdobeCmyk; }));
    Write(folder, "cmyk-plain", with([](Options& o) { o.jpeg.storage = Storage::kPlainCmyk; }));
    Write(folder, "cmyk-adobe-progressive", with([](Options& o) {
              o.jpeg.storage = Storage::kAdobeCmyk;
              o.jpeg.progression = kProgressive;
          }));
    Write(folder, "ycck-adobe", with([](Options& o) { o.jpeg.storage = Storage::kAdobeYcck; }));
    Write(folder, "ycck-plain", with([](Options& o) {
              o.jpeg.storage = Storage::kPlainYcck;
              Sampling(o, 1, 1);
          }));
    Write(folder, "grey-64-scans", with([](Options& o) {
              o.jpeg.storage = Storage::kGrey;
              o.width = 8;
              o.height = 8;
              o.jpeg.progression = Progression::kOneCoefficientPerScan;
          }));
    Write(folder, "grey-631-scans", with([](Options& o) {
              o.jpeg.storage = Storage::kGrey;
              o.width = 8;
              o.height = 8;
              o.jpeg.progression = Progression::kOneBitPerScan;
          }));
    // Strips at the decoder's side limit and one past it, with all their data.
    auto strip = [&](int width, int height) {
        return with([&](Options& o) {
            o.jpeg.storage = Storage::kGrey;
            o.width = width;
            o.height = height;
            o.flat = true;
            o.jpeg.quality = 50;
        });
    };
    Write(folder, "widest", strip(8192, 1));
    Write(folder, "too-wide-complete", strip(8193, 1));
    Write(folder, "tallest", strip(1, 8192));
    Write(folder, "too-tall-complete", strip(1, 8193));
    Write(folder, "two-components", with([](Options& o) { o.jpeg.storage = Storage::kTwoUnknown; }));

    // Damaged ones, each made from a good picture.
    const Bytes good = Encode(base);
    const std::size_t sof = FindMarker(good, 0xC0);
    const std::size_t dht = FindMarker(good, 0xC4);
    const std::size_t dqt = FindMarker(good, 0xDB);
    const std::size_t data = ScanDataStart(good);
    const std::size_t eoi = FindMarker(good, 0xD9, data);
    Require(sof != std::string::npos && dht != std::string::npos && dqt != std::string::npos &&
                eoi != std::string::npos && data < eoi,
            "the base picture lacks a marker");

    { // Cut in the middle of the compressed data.
        Write(folder, "cut-in-scan", Bytes(good.begin(), good.begin() + static_cast<long>((data + eoi) / 2)));
    }
    { // Everything but the end marker.
        Write(folder, "no-end-marker", Bytes(good.begin(), good.begin() + static_cast<long>(eoi)));
    }
    { // Headers only.
        Write(folder, "headers-only", Bytes(good.begin(), good.begin() + static_cast<long>(data)));
    }
    { // Start marker, then end marker.
        Write(folder, "empty-picture", Bytes{0xFF, 0xD8, 0xFF, 0xD9});
    }
    { // Bytes after the end marker.
        Bytes b = good;
        b.insert(b.end(), {0x00, 0x11, 0xFF, 0xD8, 0xFF, 0xC0, 0x42});
        Write(folder, "junk-after-end", b);
    }
    { // Stray bytes before the end marker (a warning libjpeg steps over).
        Bytes b = good;
        b.insert(b.begin() + static_cast<long>(eoi), {0x12, 0x34, 0x56});
        Write(folder, "stray-before-end", b);
    }
    { // A table segment in the middle of the compressed data.
        Bytes b = good;
        const std::size_t mid = data + (eoi - data) / 2;
        const std::size_t length = 2 + (static_cast<std::size_t>(good[dqt + 2]) << 8 | good[dqt + 3]);
        b.insert(b.begin() + static_cast<long>(mid), good.begin() + static_cast<long>(dqt),
                 good.begin() + static_cast<long>(dqt + length));
        Write(folder, "marker-in-scan", b);
    }
    { // Flipped bits throughout the compressed data.
        Bytes b = good;
        for (std::size_t i = data; i < eoi; i += 5) {
            b[i] = static_cast<unsigned char>(b[i] ^ 0x5A);
            if (b[i] == 0xFF) {
                b[i] = 0xFE;
            }
        }
        Write(folder, "flipped-scan", b);
    }
    { // Width and height far beyond the limits (header only matters).
        Bytes b = good;
        b[sof + 5] = 0xFF;
        b[sof + 6] = 0xF0; // height
        b[sof + 7] = 0xFF;
        b[sof + 8] = 0xF0; // width
        Write(folder, "huge-size", b);
    }
    { // One past the side limit, one row high.
        Bytes b = good;
        b[sof + 5] = 0x00;
        b[sof + 6] = 0x01;
        b[sof + 7] = 0x20;
        b[sof + 8] = 0x01;
        Write(folder, "too-wide", b);
    }
    { // Height zero (it would have to come from a DNL marker).
        Bytes b = good;
        b[sof + 5] = 0x00;
        b[sof + 6] = 0x00;
        Write(folder, "zero-height", b);
    }
    { // Precision 12 in a picture whose data is 8-bit.
        Bytes b = good;
        b[sof + 4] = 12;
        Write(folder, "precision-12", b);
    }
    { // Sampling factor 0 for the first component.
        Bytes b = good;
        b[sof + 11] = 0x00;
        Write(folder, "zero-sampling", b);
    }
    { // Huffman code counts that add up to more codes than fit.
        Bytes b = good;
        for (std::size_t i = 0; i < 16; ++i) {
            b[dht + 5 + i] = 0xFF;
        }
        Write(folder, "bad-huffman-counts", b);
    }
    { // The first quantisation table removed.
        Bytes b = good;
        const std::size_t length = 2 + (static_cast<std::size_t>(good[dqt + 2]) << 8 | good[dqt + 3]);
        b.erase(b.begin() + static_cast<long>(dqt), b.begin() + static_cast<long>(dqt + length));
        Write(folder, "no-quant-table", b);
    }
    { // Restart markers out of order.
        Options o = base;
        o.jpeg.restart_interval = 1;
        o.width = 64;
        o.height = 32;
        Bytes b = Encode(o);
        const std::size_t start = ScanDataStart(b);
        int swapped = 0;
        for (std::size_t i = start; i + 1 < b.size() && swapped < 3; ++i) {
            if (b[i] == 0xFF && b[i + 1] >= 0xD0 && b[i + 1] <= 0xD7) {
                b[i + 1] = static_cast<unsigned char>(0xD0 + ((b[i + 1] - 0xD0 + 3) % 8));
                ++swapped;
            }
        }
        Require(swapped == 3, "no restart markers to reorder");
        Write(folder, "restart-out-of-order", b);
    }
    { // A progressive picture cut after its first scans.
        Options o = base;
        o.jpeg.progression = kProgressive;
        const Bytes p = Encode(o);
        const std::size_t first = FindMarker(p, 0xDA);
        const std::size_t third = FindMarker(p, 0xDA, FindMarker(p, 0xDA, first + 2) + 2);
        Require(third != std::string::npos, "too few progressive scans");
        Write(folder, "progressive-cut", Bytes(p.begin(), p.begin() + static_cast<long>(third)));
    }
    { // A progressive picture whose later scans claim an impossible refinement.
        Options o = base;
        o.jpeg.progression = kProgressive;
        Bytes p = Encode(o);
        std::size_t sos = FindMarker(p, 0xDA);
        sos = FindMarker(p, 0xDA, sos + 2);
        const std::size_t n = p[sos + 4];
        p[sos + 5 + 2 * n + 2] = 0x55; // Ah/Al
        Write(folder, "progressive-bad-refinement", p);
    }
    return 0;
}
