/*
 * Writes PCM as a 16-bit WAVE file: a 44-byte header holding the RIFF, fmt and data fields, then
 * the samples as little-endian 16-bit integers.
 */
#include "content/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/Files.h"

namespace qfcontent {
namespace {

void put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::string encodeWav16(const Pcm& pcm) {
    // A channel count below 1 is written as 1.
    const uint32_t channels = uint32_t(std::max(pcm.channels, 1));
    const uint32_t dataBytes = uint32_t(pcm.frames() * channels * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, uint32_t(pcm.rate));
    // Byte rate: 22050 Hz mono gives 44100 bytes per second.
    put32(out, uint32_t(pcm.rate) * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (size_t i = 0; i < pcm.frames() * channels; ++i) {
        // Samples are clamped to [-1, 1] and scaled by 32767, so -1.0 becomes -32767; the mask
        // keeps the two's-complement low 16 bits.
        long v = std::lround(std::clamp(pcm.samples[i], -1.0f, 1.0f) * 32767.0f);
        put16(out, uint32_t(v) & 0xFFFF);
    }
    return out;
}

bool writeWav16(const std::filesystem::path& path, const Pcm& pcm) {
    return writeFile(path, encodeWav16(pcm));
}

} // namespace qfcontent
