/*
 * Points OpenAL Soft at its wave-file backend through a config file and environment variables,
 * then reads the growing output file back. readWaveOutput walks the RIFF chunks to find the format
 * and the start of the samples, and keeps only the first channel, as floats. waveMark byte counts
 * taken during a test become frame indices through frameAt. rms and tone then measure loudness and
 * one frequency over a window of frames.
 */
#include "support/WaveOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/TempDir.h"

namespace qftest {

std::filesystem::path waveOutputPath(const std::filesystem::path& dir) { return dir / "out.wav"; }

std::filesystem::path writeWaveOutputConfig(const std::filesystem::path& dir) {
    const std::filesystem::path conf = dir / "alsoft.conf";
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // path is returned.
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << waveOutputPath(dir).string() << "\n";
    return conf;
}

void useWaveOutput(const std::filesystem::path& dir) {
    const std::filesystem::path conf = writeWaveOutputConfig(dir);
    // The test environment picks the null backend through the variable, which would win over the file.
    unsetenv("ALSOFT_DRIVERS");
    // The final 1 overwrites any ALSOFT_CONF already set.
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

uint64_t waveMark(const std::filesystem::path& dir) {
    std::error_code ignored;
    auto size = std::filesystem::file_size(waveOutputPath(dir), ignored);
    // A file that does not exist yet counts as mark 0.
    return ignored ? 0 : size;
}

namespace {

uint32_t u32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t u16(const std::string& b, size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

} // namespace

bool readWaveOutput(const std::filesystem::path& dir, WaveSamples& out) {
    std::string bytes = readFile(waveOutputPath(dir));
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return false;
    // Chunks start after the 12-byte RIFF header; each has a 4-byte id, a 4-byte size and a body.
    size_t at = 12;
    int channels = 0, bits = 0;
    bool isFloat = false;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        uint32_t size = u32(bytes, at + 4);
        if (id == "fmt ") {
            uint16_t format = u16(bytes, at + 8);
            channels = u16(bytes, at + 10);
            out.rate = static_cast<int>(u32(bytes, at + 12));
            bits = u16(bytes, at + 22);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its sub-format.
            if (format == 0xFFFE && size >= 40) format = u16(bytes, at + 8 + 24);
            isFloat = format == 3;
        } else if (id == "data") {
            // The writer leaves the sizes unset until the device closes: the samples run to the end.
            out.dataOffset = static_cast<uint32_t>(at + 8);
            break;
        }
        // Odd sizes skip one pad byte, e.g. a 17-byte chunk advances 8 + 17 + 1 = 26 bytes.
        at += 8 + size + (size & 1);
    }
    // Fails when there is no data chunk or usable format, or when samples are neither 16 nor 32
    // bits.
    if (!out.dataOffset || channels <= 0 || (bits != 16 && bits != 32)) return false;
    out.channels = channels;
    // A frame holds one sample per channel, e.g. stereo 16-bit gives 4 bytes.
    out.frameBytes = static_cast<uint32_t>(channels * bits / 8);
    // Only the first sample of each frame is kept; a partial frame at the end is ignored.
    for (size_t p = out.dataOffset; p + out.frameBytes <= bytes.size(); p += out.frameBytes) {
        if (isFloat) {
            float v;
            std::memcpy(&v, bytes.data() + p, 4);
            out.left.push_back(v);
        } else {
            // Signed 16-bit values are scaled into -1 up to just under 1.
            out.left.push_back(static_cast<int16_t>(u16(bytes, p)) / 32768.0f);
        }
    }
    return true;
}

int64_t WaveSamples::frameAt(uint64_t mark) const {
    // Example: with dataOffset 44 and frameBytes 4, mark 444 is frame 100; marks at or before the
    // data start give 0.
    if (mark <= dataOffset || frameBytes == 0) return 0;
    return static_cast<int64_t>((mark - dataOffset) / frameBytes);
}

float WaveSamples::rms(int64_t from, int64_t frames) const {
    double sum = 0;
    int64_t n = 0;
    // The window is clipped to the samples present; an empty window gives 0.
    for (int64_t i = std::max<int64_t>(from, 0); i < from + frames && i < static_cast<int64_t>(left.size()); ++i, ++n)
        sum += double(left[i]) * left[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

float WaveSamples::tone(int64_t from, int64_t frames, float frequency) const {
    // Goertzel: w is the frequency in radians per sample, and the recurrence keeps only the last
    // two states.
    const double w = 2 * M_PI * frequency / rate;
    const double k = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    int64_t n = 0;
    for (int64_t i = std::max<int64_t>(from, 0); i < from + frames && i < static_cast<int64_t>(left.size()); ++i, ++n) {
        double s = left[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    if (!n) return 0;
    double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // Dividing by the sample count makes a sine of amplitude A at exactly that frequency read
    // about A / 2 over whole cycles.
    return static_cast<float>(std::sqrt(power) / n);
}

} // namespace qftest
