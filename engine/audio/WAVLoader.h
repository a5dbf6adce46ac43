#pragma once
#include "engine/audio/SoundLoader.h"

namespace Kest3 {

// Uncompressed RIFF/WAVE: 8-bit unsigned and 16-bit little-endian PCM (a 4-bit non-PCM file opens as
// format 7, which nothing can play). Reads are bounded by the "data" chunk.
class WAVLoader : public SoundLoader {
public:
    bool Open(std::unique_ptr<IFile> file) override;
    int64_t ReadInterleaved(void* buffer, int64_t samples) override;
    SoundFormatInfo GetFormat() override;
    std::unique_ptr<SoundLoader> Clone() override;
    int64_t TellSample() override;
    int64_t SeekSample(int64_t position) override;

private:
    int format_ = 0;
    int channels_ = 0;
    int rate_ = 0;
    int bits_ = 0;
    int64_t sampleCount_ = 0;
    int64_t firstSample_ = 0;  // byte offset of the first sample
};

} // namespace Kest3
