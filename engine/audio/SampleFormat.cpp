/*
 * Converts between the six byte-level sample formats, codes 1 to 6. rowOf and tableOf build, at
 * compile time, a 6x6 table of convertPair instantiations indexed by format code minus one, so
 * ConvertSamples makes one indirect call per batch. Each value passes through a signed
 * intermediate: 8-bit values scale by 256 or by 1/128, 16-bit values by 1/32768, and floats leave
 * through FloatToS16, which clamps them.
 */
#include "engine/audio/SampleFormat.h"

#include <array>
#include <cstring>
#include <utility>

namespace Kest3 {

namespace {

constexpr bool isEight(int f) { return f == SampleU8 || f == SampleS8; }
constexpr bool isSixteen(int f) { return f == SampleS16LE || f == SampleS16BE; }
constexpr bool isBigEndian(int f) { return f == SampleS16BE || f == SampleF32BE; }

// For big-endian the first byte is the high byte: the bytes 0x12 0x34 give 0x1234 as big-endian
// and 0x3412 as little-endian.
int16_t load16(const uint8_t* p, bool big) {
    return static_cast<int16_t>(big ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
}

void store16(uint8_t* p, int16_t value, bool big) {
    uint16_t v = static_cast<uint16_t>(value);
    p[big ? 1 : 0] = static_cast<uint8_t>(v & 0xFF);
    p[big ? 0 : 1] = static_cast<uint8_t>(v >> 8);
}

// The bytes are reversed for big-endian formats and copied as they stand otherwise, so the host's
// float layout is taken to be little-endian.
float loadFloat(const uint8_t* p, bool big) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = big ? p[3 - i] : p[i];
    float f;
    std::memcpy(&f, bytes, 4);
    return f;
}

void storeFloat(uint8_t* p, float f, bool big) {
    uint8_t bytes[4];
    std::memcpy(bytes, &f, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = big ? bytes[3 - i] : bytes[i];
}

// One converter per (from, to) pair, chosen at compile time, so the inner loop has no format tests.
template <int From, int To>
void convertPair(const uint8_t* src, uint8_t* dst, size_t count) {
    constexpr int inBytes = BitsPerSample(From) / 8;
    constexpr int outBytes = BitsPerSample(To) / 8;
    for (size_t i = 0; i < count; ++i, src += inBytes, dst += outBytes) {
        if constexpr (isEight(From)) {
            // U8 is centred by subtracting 128, so 0x80 becomes 0, 0xFF becomes 127 and 0x00
            // becomes -128. Going to 16-bit multiplies by 256, so 127 becomes 32512.
            int v = From == SampleU8 ? int(src[0]) - 128 : int(static_cast<int8_t>(src[0]));
            if constexpr (isEight(To))
                dst[0] = static_cast<uint8_t>(To == SampleU8 ? v + 128 : v);
            else if constexpr (isSixteen(To))
                store16(dst, static_cast<int16_t>(v * 256), isBigEndian(To));
            else
                storeFloat(dst, float(v) * (1.0f / 128.0f), isBigEndian(To));
        } else if constexpr (isSixteen(From)) {
            int16_t v = load16(src, isBigEndian(From));
            if constexpr (isEight(To))
                dst[0] = static_cast<uint8_t>((v >> 8) + (To == SampleU8 ? 128 : 0));
            else if constexpr (isSixteen(To))
                store16(dst, v, isBigEndian(To));
            else
                storeFloat(dst, float(v) * (1.0f / 32768.0f), isBigEndian(To));
        } else {
            float f = loadFloat(src, isBigEndian(From));
            if constexpr (isEight(To))
                dst[0] = static_cast<uint8_t>((FloatToS16(f) >> 8) + (To == SampleU8 ? 128 : 0));
            else if constexpr (isSixteen(To))
                store16(dst, FloatToS16(f), isBigEndian(To));
            else
                storeFloat(dst, f, isBigEndian(To));
        }
    }
}

using Converter = void (*)(const uint8_t*, uint8_t*, size_t);

template <int From, int... To>
constexpr std::array<Converter, 6> rowOf(std::integer_sequence<int, To...>) {
    // Adding 1 to To and From turns the index sequence 0-5 into the format codes 1-6.
    return {convertPair<From, To + 1>...};
}

template <int... From>
constexpr std::array<std::array<Converter, 6>, 6> tableOf(std::integer_sequence<int, From...>) {
    return {rowOf<From + 1>(std::make_integer_sequence<int, 6>())...};
}

constexpr auto converters = tableOf(std::make_integer_sequence<int, 6>());

} // namespace

// A code outside 1-6, the nibble formats included, returns at once and leaves the destination
// untouched. count is a number of values, not frames.
void ConvertSamples(int from, int to, const void* source, void* destination, size_t count) {
    if (!IsConvertibleFormat(from) || !IsConvertibleFormat(to))
        return;
    converters[from - 1][to - 1](static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), count);
}

} // namespace Kest3
