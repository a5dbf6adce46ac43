#pragma once
#include <vorbis/vorbisfile.h>

#include "engine/audio/SoundLoader.h"

namespace Kest3 {

// Ogg Vorbis through libvorbisfile, reading the engine file through read/seek/tell callbacks.
// Native format 5 (32-bit float), natively planar.
class OggLoader : public SoundLoader {
public:
    OggLoader() = default;
    ~OggLoader() override;
    OggLoader(const OggLoader&) = delete;
    OggLoader& operator=(const OggLoader&) = delete;

    bool Open(std::unique_ptr<IFile> file) override;
    int64_t ReadPlanar(void* const* channels, int64_t samples) override;
    // Streams and buffers ask for 16-bit: converted straight from the decoder's arrays, no scratch pass.
    int64_t ReadConverted(void* buffer, int64_t samples, int format) override;
    SoundFormatInfo GetFormat() override;
    std::unique_ptr<SoundLoader> Clone() override;
    int64_t TellSample() override;
    int64_t SeekSample(int64_t position) override;

private:
    void Clear();
    // Decodes up to `samples` frames, handing each decoded piece (arrays, offset, count) to `sink`.
    template <typename Sink>
    int64_t Decode(int64_t samples, Sink&& sink);

    OggVorbis_File vorbis_{};
    bool open_ = false;
    // Set when the stream cannot go on (a later chained link changed the channel count, or a restart
    // failed): reads deliver nothing from then on.
    bool finished_ = false;
    int channels_ = 0;
    int rate_ = 0;
};

} // namespace Kest3
