#pragma once

// Helpers for the picture tests: small JPEGs written with libjpeg's own
// encoder, and a reader for the marker segments of a JPEG file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace picture_test {

// How the samples are stored in the file.
enum class Storage {
    kGrey,       // one component
    kYCbCr,      // three, converted from RGB by the encoder (the usual case)
    kRgb,        // three, stored as RGB (Adobe marker, no transform)
    kAdobeCmyk,  // four, CMYK with an Adobe marker (samples are 255 - ink)
    kAdobeYcck,  // four, CMYK converted to YCCK, with an Adobe marker
    kPlainCmyk,  // four, CMYK without any marker (samples are ink)
    kPlainYcck,  // four, CMYK converted to YCCK, without any marker
    kTwoUnknown, // two components of no known colour space
};

enum class Progression {
    kNone,                  // baseline: one sequential scan
    kSimple,                // libjpeg's standard progressive script
    kOneCoefficientPerScan, // grey only: DC, then every AC coefficient alone (64 scans)
    kOneBitPerScan,         // grey only: ... and each of their bits alone (631 scans)
    kScanPerComponent,      // sequential, but each component in a scan of its own
};

std::string ProgressionName(Progression progression);

std::string StorageName(Storage storage);
int ComponentCount(Storage storage);

// Input samples of one pixel; only the first ComponentCount() are used:
// grey; R, G, B; or C, M, Y, K exactly as they are to be stored.
using Samples = std::array<std::uint8_t, 4>;
using SampleSource = std::function<Samples(int x, int y)>;

// A segment written right after the JFIF or Adobe marker: a comment
// (JPEG_COM) or an application marker (JPEG_APP0 + n).
struct ExtraMarker {
    int code = 0;
    std::vector<unsigned char> payload{};
};

struct EncodeOptions {
    Storage storage = Storage::kYCbCr;
    Progression progression = Progression::kNone;
    int quality = 95;
    // Sampling factors of the first component (the others keep 1x1); 0 keeps
    // libjpeg's choice: 2x2 where the colour is converted to YCbCr or YCCK,
    // 1x1 otherwise.
    int luma_h_samp = 0;
    int luma_v_samp = 0;
    bool arithmetic = false;
    bool optimize = false;              // Huffman tables fitted to this picture
    unsigned restart_interval = 0;      // in MCUs
    int restart_in_rows = 0;            // in MCU rows; used when restart_interval is 0
    std::vector<ExtraMarker> markers{}; // in this order
};

std::vector<unsigned char> EncodeJpeg(int width, int height, const SampleSource& source, const EncodeOptions& options);

// One marker segment: `offset` is where its 0xFF lies, `payload` the bytes
// after the two length bytes.
struct Segment {
    std::uint8_t marker = 0;
    std::size_t offset = 0;
    std::span<const unsigned char> payload;
};

// The segments of a JPEG from the first one after SOI up to and including
// the first SOS, and where that scan's entropy-coded data begins and ends
// (the end is the offset of the marker that follows it).
struct Layout {
    std::vector<Segment> segments;
    std::size_t scan_begin = 0;
    std::size_t scan_end = 0;
};

std::optional<Layout> ReadLayout(std::span<const unsigned char> jpeg);

const Segment* FindSegment(const Layout& layout, std::uint8_t marker);

} // namespace picture_test
