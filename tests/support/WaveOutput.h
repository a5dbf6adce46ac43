#pragma once
// OpenAL Soft's wave-file writer as a test's ear: what the mixer produced, sample by sample.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qftest {

// Writes `dir`/alsoft.conf routing OpenAL Soft into `dir`/out.wav and returns the configuration's path,
// for a child process started with ALSOFT_CONF set to it.
std::filesystem::path writeWaveOutputConfig(const std::filesystem::path& dir);
// The same for this process (must run before the sound device opens).
void useWaveOutput(const std::filesystem::path& dir);
std::filesystem::path waveOutputPath(const std::filesystem::path& dir);

// Bytes the wave writer has put into the file so far: a time mark within the output.
uint64_t waveMark(const std::filesystem::path& dir);

// The output (the writer leaves the sizes unset until the device closes; the samples run to the end),
// as the first channel's samples.
struct WaveSamples {
    int rate = 0;
    int channels = 0;
    uint32_t dataOffset = 0;  // where the samples start in the file
    uint32_t frameBytes = 0;
    std::vector<float> left;
    // Frame index of a byte mark taken with waveMark.
    int64_t frameAt(uint64_t mark) const;
    float rms(int64_t fromFrame, int64_t frames) const;
    // Power of one frequency over a window (Goertzel), normalised per sample.
    float tone(int64_t fromFrame, int64_t frames, float frequency) const;
    int64_t ms(double milliseconds) const { return static_cast<int64_t>(milliseconds * rate / 1000.0); }
};
bool readWaveOutput(const std::filesystem::path& dir, WaveSamples& out);

} // namespace qftest
