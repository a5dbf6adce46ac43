// The "jpga" container split: both parts must lie inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Jpga.h"

// Aborts when a split part points outside the input, so the fuzzer reports it; a null alpha part
// means the file has none and is not checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kest3::JpgaParts parts;
    if (!Kest3::SplitJpga(data, size, parts)) return 0;
    const uint8_t* end = data + size;
    if (parts.colour < data || parts.colour + parts.colourSize > end) std::abort();
    if (parts.alpha && (parts.alpha < data || parts.alpha + parts.alphaSize > end)) std::abort();
    // The volatile sink forces every byte of both parts to be read, so a size that overruns its
    // buffer faults.
    volatile uint8_t sink = 0;
    for (size_t i = 0; i < parts.colourSize; ++i) sink = sink ^ parts.colour[i];
    for (size_t i = 0; parts.alpha && i < parts.alphaSize; ++i) sink = sink ^ parts.alpha[i];
    return 0;
}
