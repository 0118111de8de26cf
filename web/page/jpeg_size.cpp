#include "jpeg_size.h"

#include <cstddef>

namespace page {
namespace {

int BigEndian16(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

// Start-of-frame markers: C0 to CF but for C4 (Huffman tables), C8 (reserved)
// and CC (arithmetic coding conditions).
bool IsFrameHeader(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

std::optional<forms::Size> JpegSize(std::string_view bytes)
{
    if (bytes.size() < 4 || BigEndian16(bytes, 0) != 0xFFD8)
        return std::nullopt;
    std::size_t at = 2;
    // Each segment: FF, its marker, a 16-bit length that counts itself.
    while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        const auto length = static_cast<std::size_t>(BigEndian16(bytes, at + 2));
        if (IsFrameHeader(marker)) {
            // Length, precision, then height and width.
            if (length < 7 || at + 9 > bytes.size())
                return std::nullopt;
            return forms::Size{BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5)};
        }
        if (length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace page
