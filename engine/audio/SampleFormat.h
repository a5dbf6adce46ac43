#pragma once
#include <cstddef>
#include <cstdint>

namespace Kest3 {

// Sample format codes shared by decoders, buffers and the module player.
enum SampleFormat : int {
    SampleU8 = 1,
    SampleS8 = 2,
    SampleS16LE = 3,
    SampleS16BE = 4,
    SampleF32LE = 5,
    SampleF32BE = 6,
    SampleNibbleA = 7,  // 4 bits per sample: reported, never converted
    SampleNibbleB = 8,
};

// 8, 16, 32 or 4 by code; -1 for an unknown code.
constexpr int BitsPerSample(int format) {
    switch (format) {
    case SampleU8: case SampleS8: return 8;
    case SampleS16LE: case SampleS16BE: return 16;
    case SampleF32LE: case SampleF32BE: return 32;
    case SampleNibbleA: case SampleNibbleB: return 4;
    default: return -1;
    }
}

// True for the six formats that have converters (1-6).
constexpr bool IsConvertibleFormat(int format) {
    return format >= SampleU8 && format <= SampleF32BE;
}

// Float to 16-bit as every converter does it: times 32767, truncated toward zero, clamped.
inline int16_t FloatToS16(float f) {
    float scaled = f * 32767.0f;
    if (!(scaled == scaled))
        return 0;  // NaN counts as silence
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(scaled);
}

// Converts `count` values from one of formats 1-6 to another (or the same). Source and destination
// must not overlap.
void ConvertSamples(int from, int to, const void* source, void* destination, size_t count);

} // namespace Kest3
