#include "ui/jpeg/jpeg_decoder.h"

#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h uses FILE and size_t without including their headers
#include <new>

#include <jpeglib.h>
// jerror.h after jpeglib.h: it only defines the message codes we look at.
#include <jerror.h>

namespace jpeg {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return.
// Ours jumps back into DecodeInto (below) instead of ending the process.
struct ErrorTrap {
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it is ours too
    std::jmp_buf resume;
};

ErrorTrap& TrapOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<ErrorTrap*>(cinfo->err);
}

[[noreturn]] void Abandon(j_common_ptr cinfo)
{
    std::longjmp(TrapOf(cinfo).resume, 1);
}

// Warnings (level -1) are about damaged data that libjpeg can step over, and
// we accept the picture it recovers -- except when the compressed data stops
// before the picture is complete, either because the input runs out or
// because a marker turns up in the middle of the data. libjpeg would fill the
// rest with grey; we would rather show nothing. Trace messages (level >= 0)
// are ignored. Nothing is ever printed.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) {
        return;
    }
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
        Abandon(cinfo);
    }
    ++cinfo->err->num_warnings;
}

void PrintNothing(j_common_ptr /*cinfo*/) {}

struct ScanWatch {
    jpeg_progress_mgr manager; // first, as above
    const jpeg_decompress_struct* decoder;
};

void CheckScanCount(j_common_ptr cinfo)
{
    const auto& watch = *reinterpret_cast<const ScanWatch*>(cinfo->progress);
    if (watch.decoder->input_scan_number > kMaxScans) {
        Abandon(cinfo);
    }
}

// How the decoded samples become B, G, R, 0xFF.
enum class Conversion {
    kByLibjpeg,    // greyscale, YCbCr and RGB: libjpeg writes BGRA itself
    kInvertedCmyk, // CMYK with an Adobe marker: stored as 255 - ink
    kPlainCmyk,    // CMYK without one: stored as ink
};

bool SizeAcceptable(const jpeg_decompress_struct& cinfo)
{
    const long long width = cinfo.image_width;
    const long long height = cinfo.image_height;
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

bool ChooseConversion(jpeg_decompress_struct& cinfo, Conversion& conversion)
{
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        // BGRA rather than BGRX: with BGRX the fourth byte is left undefined,
        // and QImage::Format_RGB32 wants it to be 0xFF.
        cinfo.out_color_space = JCS_EXT_BGRA;
        conversion = Conversion::kByLibjpeg;
        return true;
    case JCS_CMYK:
    case JCS_YCCK:
        // libjpeg turns YCCK into CMYK but has no CMYK-to-RGB step; we do that.
        cinfo.out_color_space = JCS_CMYK;
        conversion = cinfo.saw_Adobe_marker ? Conversion::kInvertedCmyk : Conversion::kPlainCmyk;
        return true;
    default: return false;
    }
}

unsigned char Product(unsigned a, unsigned b)
{
    return static_cast<unsigned char>((a * b + 127u) / 255u);
}

// Rewrites C, M, Y, K samples in place as B, G, R, 0xFF.
void CmykToBgra(std::vector<unsigned char>& pixels, Conversion conversion)
{
    const bool inverted = conversion == Conversion::kInvertedCmyk;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Amount of light let through by each ink, 255 = none of that ink.
        unsigned c = pixels[i];
        unsigned m = pixels[i + 1];
        unsigned y = pixels[i + 2];
        unsigned k = pixels[i + 3];
        if (!inverted) {
            c = 255u - c;
            m = 255u - m;
            y = 255u - y;
            k = 255u - k;
        }
        pixels[i] = Product(y, k);
        pixels[i + 1] = Product(m, k);
        pixels[i + 2] = Product(c, k);
        pixels[i + 3] = 0xFF;
    }
}

// Runs every libjpeg call that can fail. A failure longjmps back to the
// setjmp here; this frame holds no object with a destructor and reads none of
// its locals after the jump, so the jump is safe. The objects it fills belong
// to the caller, who releases the decompressor on every path.
bool DecodeInto(jpeg_decompress_struct& cinfo, ErrorTrap& trap, ScanWatch& watch, std::span<const unsigned char> bytes,
                DecodedPicture& picture)
{
    if (setjmp(trap.resume) != 0) {
        return false;
    }
    jpeg_create_decompress(&cinfo);
    watch.manager.progress_monitor = CheckScanCount;
    watch.decoder = &cinfo;
    cinfo.progress = &watch.manager;

    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !SizeAcceptable(cinfo)) {
        return false;
    }
    Conversion conversion = Conversion::kByLibjpeg;
    if (!ChooseConversion(cinfo, conversion)) {
        return false;
    }

    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        return false;
    }
    const std::size_t width = cinfo.output_width;
    const std::size_t height = cinfo.output_height;
    const std::size_t stride = 4 * width;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(stride * height);

    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = picture.pixels.data() + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            return false;
        }
    }
    // Reads on to the end marker, so data cut off after the last row is noticed.
    jpeg_finish_decompress(&cinfo);

    if (conversion != Conversion::kByLibjpeg) {
        CmykToBgra(picture.pixels, conversion);
    }
    return true;
}

} // namespace

std::optional<DecodedPicture> DecodeJpeg(std::span<const unsigned char> bytes)
{
    if (bytes.empty() || bytes.size() > ULONG_MAX) {
        return std::nullopt;
    }

    ErrorTrap trap{};
    jpeg_std_error(&trap.manager);
    trap.manager.error_exit = Abandon;
    trap.manager.emit_message = OnMessage;
    trap.manager.output_message = PrintNothing;

    // Zeroed before jpeg_create_decompress, so that destroying it is safe even
    // when creation itself fails.
    jpeg_decompress_struct cinfo{};
    cinfo.err = &trap.manager;
    ScanWatch watch{};

    DecodedPicture picture;
    bool decoded = false;
    try {
        decoded = DecodeInto(cinfo, trap, watch, bytes, picture);
    } catch (const std::bad_alloc&) {
        decoded = false;
    }
    jpeg_destroy_decompress(&cinfo);

    if (!decoded) {
        return std::nullopt;
    }
    return picture;
}

} // namespace jpeg
