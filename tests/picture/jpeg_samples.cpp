/*
 * Builds JPEGs in memory from a per-pixel callback and takes JPEG bytes apart into marker
 * segments. EncodeJpeg turns its options into libjpeg settings in a fixed order, because some
 * library calls overwrite fields that earlier ones set, then feeds one row at a time and returns
 * its own copy of the bytes. ReadLayout walks such bytes through the first scan, and FindSegment
 * searches the result. Segments only view the input, so the JPEG bytes must outlive the layout.
 */
#include "jpeg_samples.h"

#include <cstdio>
#include <cstdlib>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

namespace picture_test {

std::string StorageName(Storage storage)
{
    switch (storage) {
    case Storage::kGrey: return "Grey";
    case Storage::kYCbCr: return "YCbCr";
    case Storage::kRgb: return "Rgb";
    case Storage::kAdobeCmyk: return "AdobeCmyk";
    case Storage::kAdobeYcck: return "AdobeYcck";
    case Storage::kPlainCmyk: return "PlainCmyk";
    case Storage::kPlainYcck: return "PlainYcck";
    case Storage::kTwoUnknown: return "TwoUnknown";
    }
    return "?";
}

std::string ProgressionName(Progression progression)
{
    switch (progression) {
    case Progression::kNone: return "Baseline";
    case Progression::kSimple: return "Progressive";
    case Progression::kOneCoefficientPerScan: return "CoefficientScans";
    case Progression::kOneBitPerScan: return "BitScans";
    case Progression::kScanPerComponent: return "ComponentScans";
    }
    return "?";
}

// EncodeJpeg uses this count as libjpeg's input component count, as the stride of a pixel in its
// row buffer and as the number of per-component scans. A value outside the enum gives 0.
int ComponentCount(Storage storage)
{
    switch (storage) {
    case Storage::kGrey: return 1;
    case Storage::kYCbCr:
    case Storage::kRgb: return 3;
    case Storage::kAdobeCmyk:
    case Storage::kAdobeYcck:
    case Storage::kPlainCmyk:
    case Storage::kPlainYcck: return 4;
    case Storage::kTwoUnknown: return 2;
    }
    return 0;
}

std::vector<unsigned char> EncodeJpeg(int width, int height, const SampleSource& source, const EncodeOptions& options)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The library's own handler: an encoder failure is a bug in the test, and
    // it prints the reason and ends the test program.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);

    // Starting from a null buffer makes libjpeg allocate the output with malloc and enlarge it as
    // needed. The pointer and size are final only after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    const int components = ComponentCount(options.storage);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    // The input colour space must be set before jpeg_set_defaults, which derives the stored colour
    // space from it: RGB becomes YCbCr unless the next switch overrides that.
    switch (options.storage) {
    case Storage::kGrey: cinfo.in_color_space = JCS_GRAYSCALE; break;
    case Storage::kYCbCr:
    case Storage::kRgb: cinfo.in_color_space = JCS_RGB; break;
    case Storage::kTwoUnknown: cinfo.in_color_space = JCS_UNKNOWN; break;
    default: cinfo.in_color_space = JCS_CMYK; break;
    }
    jpeg_set_defaults(&cinfo);
    // jpeg_set_colorspace resets the component table and the marker flags. Clearing
    // write_Adobe_marker or setting sampling factors before it would therefore be lost.
    switch (options.storage) {
    case Storage::kRgb: jpeg_set_colorspace(&cinfo, JCS_RGB); break;
    case Storage::kAdobeCmyk: jpeg_set_colorspace(&cinfo, JCS_CMYK); break;
    case Storage::kAdobeYcck: jpeg_set_colorspace(&cinfo, JCS_YCCK); break;
    case Storage::kPlainCmyk:
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
        cinfo.write_Adobe_marker = FALSE;
        break;
    case Storage::kPlainYcck:
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
        cinfo.write_Adobe_marker = FALSE;
        break;
    default: break;
    }
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.luma_h_samp > 0) {
        cinfo.comp_info[0].h_samp_factor = options.luma_h_samp;
    }
    if (options.luma_v_samp > 0) {
        cinfo.comp_info[0].v_samp_factor = options.luma_v_samp;
    }
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    cinfo.optimize_coding = options.optimize ? TRUE : FALSE;
    cinfo.restart_interval = options.restart_interval;
    cinfo.restart_in_rows = options.restart_in_rows;
    // Hand-made scan scripts; they must outlive jpeg_finish_compress.
    std::vector<jpeg_scan_info> scans;
    switch (options.progression) {
    case Progression::kNone: break;
    case Progression::kSimple: jpeg_simple_progression(&cinfo); break;
    case Progression::kOneCoefficientPerScan:
    case Progression::kOneBitPerScan: {
        // The scripts below list component 0 alone, so a picture with more components would have
        // some that no scan carries.
        if (components != 1) {
            std::fprintf(stderr, "EncodeJpeg: scan-per-coefficient scripts are for grey pictures\n");
            std::abort();
        }
        const bool by_bit = options.progression == Progression::kOneBitPerScan;
        // Successive approximation: first bits 9 and up, then bit 8, ..., bit 0.
        constexpr int kTopBit = 9;
        // The fields after the component list are first coefficient, last coefficient, previous
        // bit position and current bit position. The DC coefficient goes first, at full precision,
        // as progressive mode requires.
        scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, 0, 0, 0, 0});
        for (int k = 1; k < 64; ++k) {
            if (!by_bit) {
                scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, 0, 0});
                continue;
            }
            scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, 0, kTopBit});
            // Each pass refines the one before, so its previous position is one above its own: 9
            // to 8, then 8 to 7, down to 1 to 0. With the first pass that makes 10 scans per
            // coefficient, and 1 + 63 * 10 = 631 in all.
            for (int bit = kTopBit - 1; bit >= 0; --bit) {
                scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, bit + 1, bit});
            }
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
        break;
    }
    case Progression::kScanPerComponent:
        for (int c = 0; c < components; ++c) {
            // Covering coefficients 0 to 63 in one scan keeps the file sequential; a narrower
            // range would make it progressive.
            scans.push_back(jpeg_scan_info{1, {c, 0, 0, 0}, 0, 63, 0, 0});
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
        break;
    }

    // Extra markers must be written after this call and before the first scanline.
    jpeg_start_compress(&cinfo, TRUE);
    for (const ExtraMarker& marker : options.markers) {
        jpeg_write_marker(&cinfo, marker.code, marker.payload.data(), static_cast<unsigned>(marker.payload.size()));
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Samples s = source(x, y);
            for (int c = 0; c < components; ++c) {
                // Samples are interleaved by pixel: with three components, component 1 of pixel 2
                // lands at 2 * 3 + 1 = 7.
                row[static_cast<std::size_t>(x * components + c)] = s[static_cast<std::size_t>(c)];
            }
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    // Destroying the compressor leaves the output buffer to the caller, so it is copied first and
    // then freed.
    std::vector<unsigned char> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

std::optional<Layout> ReadLayout(std::span<const unsigned char> jpeg)
{
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) {
        return std::nullopt;
    }
    Layout layout;
    std::size_t pos = 2;
    while (true) {
        if (pos + 4 > jpeg.size() || jpeg[pos] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = jpeg[pos + 1];
        // The length is big-endian and counts its own two bytes but not the marker's. A segment at
        // offset 2 with length 16 has 14 payload bytes from offset 6, and the next marker is at
        // 20.
        const std::size_t length = static_cast<std::size_t>(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
        if (length < 2 || pos + 2 + length > jpeg.size()) {
            return std::nullopt;
        }
        layout.segments.push_back(Segment{marker, pos, jpeg.subspan(pos + 4, length - 2)});
        pos += 2 + length;
        if (marker == 0xDA) {
            break;
        }
    }
    layout.scan_begin = pos;
    // Entropy-coded data ends at the first 0xFF that is neither a stuffed zero
    // nor a restart marker.
    for (; pos + 1 < jpeg.size(); ++pos) {
        // 0xFF 0x00 and 0xFF 0xD0 to 0xFF 0xD7 belong to the scan; 0xFF 0xD9 ends it. Data that
        // runs out before such an end yields no layout.
        if (jpeg[pos] == 0xFF && jpeg[pos + 1] != 0x00 && (jpeg[pos + 1] < 0xD0 || jpeg[pos + 1] > 0xD7)) {
            layout.scan_end = pos;
            return layout;
        }
    }
    return std::nullopt;
}

// Returns the first match in file order, or null if there is none. The pointer refers into the
// layout's vector, so it must not outlive the layout.
const Segment* FindSegment(const Layout& layout, std::uint8_t marker)
{
    for (const Segment& s : layout.segments) {
        if (s.marker == marker) {
            return &s;
        }
    }
    return nullptr;
}

} // namespace picture_test
