/*
 * Provides the default read paths of BasicSoundLoader and an in-memory loader, and picks a file
 * decoder from the file's first four bytes. A subclass that overrides either ReadInterleaved or
 * ReadPlanar gets the other from these defaults, which reorder data through a 4096-byte stack
 * scratch buffer. The converted reads stage native data in the same buffer and run ConvertSamples
 * on each piece. MemSoundLoader serves interleaved frames from a vector and counts the frames
 * left.
 */
#include "engine/audio/SoundLoader.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/OggLoader.h"
#include "engine/audio/WAVLoader.h"
#include "engine/platform/FileSystem.h"

namespace Kest3 {

namespace {

constexpr int kScratchBytes = 4096;
constexpr int kMaxChannels = 8;

// Bytes one value of one channel takes; 0 for the nibble formats, which cannot be split or converted.
int valueBytes(int format) {
    int bits = BitsPerSample(format);
    return bits >= 8 ? bits / 8 : 0;
}

// Samples of every channel that fit the scratch buffer at once; 0 when the layout cannot be staged there.
int64_t scratchPiece(int channels, int bytes) {
    if (bytes == 0 || channels < 1 || channels > kMaxChannels)
        return 0;
    return kScratchBytes / (channels * bytes);
}

// Lays one plane per channel, `piece` samples each, one after another in the scratch buffer.
void splitScratch(uint8_t* scratch, int channels, int64_t piece, int bytes, void** planes) {
    for (int c = 0; c < channels; ++c)
        planes[c] = scratch + c * piece * bytes;
}

} // namespace

// Mono has the same layout either way, so it goes straight to ReadPlanar. Otherwise planes are
// read piece by piece and woven frame by frame into the output. A read that returns 0 or less ends
// the loop, and the frames read so far are returned.
int64_t BasicSoundLoader::ReadInterleaved(void* buffer, int64_t samples) {
    SoundFormatInfo info = GetFormat();
    if (info.channels == 1)
        return ReadPlanar(&buffer, samples);
    int bytes = valueBytes(info.format);
    const int64_t piece = scratchPiece(info.channels, bytes);
    if (piece == 0)
        return 0;
    alignas(8) uint8_t scratch[kScratchBytes];
    void* planes[kMaxChannels];
    splitScratch(scratch, info.channels, piece, bytes, planes);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < samples) {
        int64_t got = ReadPlanar(planes, std::min(piece, samples - done));
        if (got <= 0)
            break;
        for (int64_t s = 0; s < got; ++s)
            for (int c = 0; c < info.channels; ++c, out += bytes)
                std::memcpy(out, static_cast<uint8_t*>(planes[c]) + s * bytes, bytes);
        done += got;
    }
    return done;
}

// The reverse of ReadInterleaved: interleaved pieces are read into scratch and spread out, each
// channel written at (done + s) * bytes.
int64_t BasicSoundLoader::ReadPlanar(void* const* channels, int64_t samples) {
    SoundFormatInfo info = GetFormat();
    if (info.channels == 1)
        return ReadInterleaved(channels[0], samples);
    int bytes = valueBytes(info.format);
    const int64_t piece = scratchPiece(info.channels, bytes);
    if (piece == 0)
        return 0;
    alignas(8) uint8_t scratch[kScratchBytes];
    int64_t done = 0;
    while (done < samples) {
        int64_t got = ReadInterleaved(scratch, std::min(piece, samples - done));
        if (got <= 0)
            break;
        const uint8_t* in = scratch;
        for (int64_t s = 0; s < got; ++s)
            for (int c = 0; c < info.channels; ++c, in += bytes)
                std::memcpy(static_cast<uint8_t*>(channels[c]) + (done + s) * bytes, in, bytes);
        done += got;
    }
    return done;
}

// The same format is a plain read. Otherwise native planes are staged in scratch and each channel
// is converted to its destination at done * outBytes. Nibble formats return 0.
int64_t BasicSoundLoader::ReadPlanarConverted(void* const* channels, int64_t samples, int format) {
    SoundFormatInfo info = GetFormat();
    if (format == info.format)
        return ReadPlanar(channels, samples);
    int inBytes = valueBytes(info.format);
    int outBytes = valueBytes(format);
    if (!IsConvertibleFormat(info.format) || !IsConvertibleFormat(format))
        return 0;
    const int64_t piece = scratchPiece(info.channels, inBytes);
    if (piece == 0)
        return 0;
    alignas(8) uint8_t scratch[kScratchBytes];
    void* planes[kMaxChannels];
    splitScratch(scratch, info.channels, piece, inBytes, planes);
    int64_t done = 0;
    while (done < samples) {
        int64_t got = ReadPlanar(planes, std::min(piece, samples - done));
        if (got <= 0)
            break;
        for (int c = 0; c < info.channels; ++c)
            ConvertSamples(info.format, format, planes[c],
                           static_cast<uint8_t*>(channels[c]) + done * outBytes, size_t(got));
        done += got;
    }
    return done;
}

// The conversion covers got * channels values because the data is interleaved. Stereo S16 to float
// reads 1024 frames, converts 2048 values and writes them at done * 2 * 4 bytes.
int64_t BasicSoundLoader::ReadConverted(void* buffer, int64_t samples, int format) {
    SoundFormatInfo info = GetFormat();
    if (format == info.format)
        return ReadInterleaved(buffer, samples);
    int inBytes = valueBytes(info.format);
    int outBytes = valueBytes(format);
    if (!IsConvertibleFormat(info.format) || !IsConvertibleFormat(format))
        return 0;
    const int64_t piece = scratchPiece(info.channels, inBytes);
    if (piece == 0)
        return 0;
    alignas(8) uint8_t scratch[kScratchBytes];
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < samples) {
        int64_t got = ReadInterleaved(scratch, std::min(piece, samples - done));
        if (got <= 0)
            break;
        ConvertSamples(info.format, format, scratch, out + done * info.channels * outBytes,
                       size_t(got * info.channels));
        done += got;
    }
    return done;
}

// total_ counts whole frames, so a partial trailing frame is ignored: 10 bytes of stereo 16-bit
// (4-byte frames) give 2 frames. A frame size of 0 gives 0 frames.
MemSoundLoader::MemSoundLoader(std::vector<uint8_t> data, int format, int channels, int rate)
    : data_(std::move(data)), format_(format), bytesPerSample_(valueBytes(format)), channels_(channels),
      rate_(rate) {
    int64_t frame = int64_t(bytesPerSample_) * channels_;
    total_ = frame > 0 ? int64_t(data_.size()) / frame : 0;
    left_ = total_;
}

// The request is clamped to [0, left_], so a negative request reads nothing. The read position is
// total_ - left_.
int64_t MemSoundLoader::ReadInterleaved(void* buffer, int64_t samples) {
    int64_t n = std::clamp<int64_t>(samples, 0, left_);
    int64_t frame = int64_t(bytesPerSample_) * channels_;
    if (n > 0)
        std::memcpy(buffer, data_.data() + (total_ - left_) * frame, size_t(n * frame));
    left_ -= n;
    return n;
}

SoundFormatInfo MemSoundLoader::GetFormat() {
    return {format_, channels_, rate_, total_};
}

// data_ is passed to the by-value parameter, so the copy owns its own bytes and starts at the same
// position.
std::unique_ptr<SoundLoader> MemSoundLoader::Clone() {
    auto copy = std::make_unique<MemSoundLoader>(data_, format_, channels_, rate_);
    copy->left_ = left_;
    return copy;
}

// The position is clamped into [0, total_]: with 100 frames, a seek to 150 leaves 0 frames and a
// seek to -5 leaves 100.
int64_t MemSoundLoader::SeekSample(int64_t position) {
    left_ = total_ - std::clamp<int64_t>(position, 0, total_);
    return TellSample();
}

// A file shorter than four bytes, or one with an unknown tag, gives null. "RIFF" selects the WAV
// loader and "OggS" the Ogg loader. The file is sought back to 0 so the chosen loader reads its
// own header from the start.
std::unique_ptr<SoundLoader> OpenSoundLoader(std::unique_ptr<IFile> file) {
    if (!file)
        return nullptr;
    char magic[4];
    if (file->Read(magic, 4) != 4)
        return nullptr;
    std::unique_ptr<SoundLoader> loader;
    if (std::memcmp(magic, "RIFF", 4) == 0)
        loader = std::make_unique<WAVLoader>();
    else if (std::memcmp(magic, "OggS", 4) == 0)
        loader = std::make_unique<OggLoader>();
    else
        return nullptr;
    file->Seek(0);
    if (!loader->Open(std::move(file)))
        return nullptr;
    return loader;
}

} // namespace Kest3
