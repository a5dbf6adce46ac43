#pragma once
// Decoders: every sound reaches the device as PCM read through this interface, either interleaved or
// split into one array per channel, in the decoder's own format or converted to any of formats 1-6.
// A "sample" is one frame: one value per channel. A decoder is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SampleFormat.h"
#include "engine/platform/FileSystem.h"

namespace Kest3 {


struct SoundFormatInfo {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int64_t length = -1;  // samples; -1 when the decoder cannot tell
};

class BasicSoundLoader {
public:
    virtual ~BasicSoundLoader() = default;

    // Each returns the number of samples delivered (0 at the end or on failure).
    virtual int64_t ReadPlanarConverted(void* const* channels, int64_t samples, int format);
    virtual int64_t ReadPlanar(void* const* channels, int64_t samples);
    virtual int64_t ReadConverted(void* buffer, int64_t samples, int format);
    virtual int64_t ReadInterleaved(void* buffer, int64_t samples);
    virtual SoundFormatInfo GetFormat() = 0;

protected:
    // A decoder overrides at least one of ReadPlanar / ReadInterleaved; the other defaults to it.
    BasicSoundLoader() = default;
};

// Decoders over engine files.
class SoundLoader : public BasicSoundLoader {
public:
    virtual bool Open(std::unique_ptr<IFile> file) = 0;
    // A new decoder of the same kind on an independent handle of the same file, positioned like this one.
    virtual std::unique_ptr<SoundLoader> Clone() = 0;
    virtual int64_t TellSample() = 0;
    virtual int64_t SeekSample(int64_t position) = 0;

protected:
    std::unique_ptr<IFile> file_;
};

// Replays interleaved PCM decoded earlier.
class MemSoundLoader : public SoundLoader {
public:
    MemSoundLoader(std::vector<uint8_t> data, int format, int channels, int rate);
    int64_t ReadInterleaved(void* buffer, int64_t samples) override;
    SoundFormatInfo GetFormat() override;
    bool Open(std::unique_ptr<IFile>) override { return false; }
    std::unique_ptr<SoundLoader> Clone() override;
    int64_t TellSample() override { return total_ - left_; }
    int64_t SeekSample(int64_t position) override;

private:
    std::vector<uint8_t> data_;
    int format_;
    int bytesPerSample_;  // one value of one channel
    int channels_;
    int rate_;
    int64_t total_;
    int64_t left_;
};

// Chooses a decoder by the first four bytes ("RIFF" -> WAV, "OggS" -> Ogg Vorbis), rewinds the file and
// opens the decoder on it. Null when the file is too short, unrecognised or the decoder rejects it.
std::unique_ptr<SoundLoader> OpenSoundLoader(std::unique_ptr<IFile> file);

} // namespace Kest3
