#pragma once

// The fuzz target of decode_jpeg_fuzzer.cpp, as the replay driver sees it.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace jpeg_fuzz {

// How many inputs so far came back as a picture and had it checked.
std::size_t PicturesChecked();

} // namespace jpeg_fuzz
