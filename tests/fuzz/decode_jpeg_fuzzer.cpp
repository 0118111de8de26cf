// Feeds arbitrary bytes to jpeg::DecodeJpeg. Whatever it returns must be a
// picture the rest of the program can use as it is: within the size limits,
// with exactly four bytes per pixel and every fourth byte opaque. Any
// violation stops the process at once, so libFuzzer records the input (and
// the replay driver in this folder fails on it).
//
// The same function serves the libFuzzer build (clang, tests/fuzz/run.sh)
// and the replay of the committed corpus that ctest runs with the normal
// compiler.

#include "decode_jpeg_fuzzer.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/jpeg/jpeg_decoder.h"

namespace {

std::size_t pictures_checked = 0;

[[noreturn]] void Fail()
{
    __builtin_trap();
}

void CheckPicture(const jpeg::DecodedPicture& picture)
{
    if (picture.width <= 0 || picture.height <= 0) {
        Fail();
    }
    if (picture.width > jpeg::kMaxSide || picture.height > jpeg::kMaxSide) {
        Fail();
    }
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    if (static_cast<long long>(width * height) > jpeg::kMaxPixels) {
        Fail();
    }
    if (picture.pixels.size() != 4 * width * height) {
        Fail();
    }
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] != 0xFF) {
            Fail();
        }
    }
}

} // namespace

std::size_t jpeg_fuzz::PicturesChecked()
{
    return pictures_checked;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libFuzzer may pass a null pointer with size 0; a span of it is still valid.
    const std::span<const unsigned char> bytes(data, size);
    const auto picture = jpeg::DecodeJpeg(bytes);
    if (picture) {
        CheckPicture(*picture);
        ++pictures_checked;
    }
    return 0;
}
