#pragma once

// Decodes a JPEG held in memory into 32-bit pixels ready for QImage, without
// depending on Qt itself. It never aborts, never prints and never throws on bad
// input: whatever cannot be decoded completely comes back as std::nullopt.

#include <optional>
#include <span>
#include <vector>

namespace jpeg {

// Pixels in rows from the top, packed (stride = 4 * width). Each pixel is four
// bytes in memory: blue, green, red, 0xFF -- the layout of
// QImage::Format_RGB32 on a little-endian machine.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Largest picture accepted, per side and in total. Anything larger is refused
// before memory is set aside for it.
inline constexpr int kMaxSide = 8192;
inline constexpr long long kMaxPixels = 4096LL * 4096LL;

// Most progressive scans accepted. Each scan makes libjpeg walk over the
// whole picture again; real files have about a dozen, and a file with
// thousands is an attack on our time rather than a picture.
inline constexpr int kMaxScans = 500;

// Decodes baseline and progressive JPEGs stored as greyscale, YCbCr, RGB,
// CMYK or YCCK. CMYK is taken as inverted (255 = no ink) when the file has an
// Adobe marker, as the common writers do, and as plain ink values otherwise.
//
// Returns std::nullopt for empty or damaged data that libjpeg cannot read,
// for data that stops before the picture is complete (the input ends early,
// or a marker interrupts the compressed data: a picture with a grey lower
// part is refused rather than shown), for pictures beyond the size limits
// above or with more than kMaxScans scans, and for any other
// colour layout. Damage that libjpeg can step over while still decoding
// every row (a corrupt-data warning such as a bad Huffman code or stray
// bytes before a marker) is tolerated: the picture comes back as libjpeg
// recovered it.
std::optional<DecodedPicture> DecodeJpeg(std::span<const unsigned char> bytes);

} // namespace jpeg
