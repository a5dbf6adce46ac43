/*
 * Decodes Ogg Vorbis through libvorbisfile, which reads the engine's IFile through the four
 * callbacks below. Open hands the file to ov_open_callbacks and takes the channel count and rate
 * from the first link. The private Decode loop pulls float arrays from ov_read_float and gives
 * each piece to a sink: ReadPlanar copies it per channel, and ReadConverted interleaves it into
 * 16-bit. The open_ and finished_ flags gate every read and seek, so nothing is decoded before a
 * successful Open or after the stream has been marked finished. Clone and the restart path of
 * SeekSample both depend on IFile::Reopen giving a second handle on the same file.
 */
#include "engine/audio/OggLoader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/platform/FileSystem.h"

namespace Kest3 {

namespace {

// Returns whole elements read, as fread does, so the byte count is divided by size. A size of 0
// returns early so that division cannot fault. The byte count is capped at 1<<24 so the uint32_t
// cast cannot cut it short.
size_t readCallback(void* destination, size_t size, size_t count, void* source) {
    if (size == 0)
        return 0;
    auto* file = static_cast<IFile*>(source);
    size_t bytes = std::min<size_t>(size * count, 1u << 24);
    return file->Read(destination, uint32_t(bytes)) / size;
}

// Follows fseek rules. The target is base plus offset: with SEEK_END, offset -10 and a 1000-byte
// file, the target is 990. An unknown whence or a target below 0 returns -1 and leaves the file
// where it was.
int seekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<IFile*>(source);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->Tell();
    else if (whence == SEEK_END)
        base = file->GetSize();
    else if (whence != SEEK_SET)
        return -1;
    int64_t target = base + offset;
    if (target < 0)
        return -1;
    file->Seek(target);
    return 0;
}

int closeCallback(void*) {
    return 0;  // the decoder owns the file and closes it itself
}

long tellCallback(void* source) {
    return long(static_cast<IFile*>(source)->Tell());
}

const ov_callbacks kFileCallbacks = {readCallback, seekCallback, closeCallback, tellCallback};

} // namespace

OggLoader::~OggLoader() {
    Clear();
}

// ov_clear runs only while open_ is set, because vorbis_ holds decoder state only after a
// successful ov_open_callbacks. file_ is kept here and is replaced by the next Open.
void OggLoader::Clear() {
    if (open_)
        ov_clear(&vorbis_);
    open_ = false;
    finished_ = false;
    channels_ = 0;
    rate_ = 0;
}

// Clear comes first, so opening again frees the previous decoder. A file with fewer than one
// channel or a zero rate is refused after opening. The rate is clamped because vorbis_info stores
// it as a long.
bool OggLoader::Open(std::unique_ptr<IFile> file) {
    Clear();
    file_ = std::move(file);
    if (!file_)
        return false;
    if (ov_open_callbacks(file_.get(), &vorbis_, nullptr, 0, kFileCallbacks) != 0)
        return false;
    open_ = true;
    vorbis_info* info = ov_info(&vorbis_, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        Clear();
        return false;
    }
    channels_ = info->channels;
    rate_ = int(std::min<long>(info->rate, INT_MAX));
    // After scanning a chained stream libvorbisfile may start decoding in a later link: begin at the
    // first, whose format was just taken.
    if (ov_streams(&vorbis_) > 1)
        ov_pcm_seek(&vorbis_, 0);
    return true;
}

// The length counts frames over all links (link -1). It is -1 when libvorbisfile cannot tell, as
// with unseekable input, and Sound then decodes such a file fully into memory.
SoundFormatInfo OggLoader::GetFormat() {
    SoundFormatInfo result{SampleF32LE, channels_, rate_, -1};
    if (open_) {
        ogg_int64_t total = ov_pcm_total(&vorbis_, -1);
        result.length = total == OV_EINVAL ? -1 : total;
    }
    return result;
}

// Stops when `samples` frames are delivered, at end of stream, at an error or at a channel change.
// Holes are skipped. Each sink call gets the running offset: with 5000 requested and a first piece
// of 1024, the second piece lands at offset 1024.
template <typename Sink>
int64_t OggLoader::Decode(int64_t samples, Sink&& sink) {
    if (!open_ || finished_)
        return 0;
    int64_t done = 0;
    while (done < samples) {
        float** pcm = nullptr;
        int link = 0;
        // ov_read_float may return fewer frames than asked, often a single packet, which is why
        // the loop repeats; each request is also capped at 1<<20 frames.
        long got = ov_read_float(&vorbis_, &pcm, int(std::min<int64_t>(samples - done, 1 << 20)), &link);
        if (got == OV_HOLE) {
            std::printf("OggVorbis hole!!\n");
            continue;
        }
        if (got < 1)
            break;
        vorbis_info* info = ov_info(&vorbis_, link);
        // A chained stream may switch to a link with more channels than the caller's arrays hold.
        if (!info || info->channels != channels_) {
            finished_ = true;
            break;
        }
        sink(pcm, done, got);
        done += got;
    }
    return done;
}

// Each channels[c] must hold `samples` floats; every piece is copied to that channel's offset
// `at`.
int64_t OggLoader::ReadPlanar(void* const* channels, int64_t samples) {
    return Decode(samples, [&](float** pcm, int64_t at, long count) {
        for (int c = 0; c < channels_; ++c)
            std::memcpy(static_cast<float*>(channels[c]) + at, pcm[c], size_t(count) * sizeof(float));
    });
}

// Only signed 16-bit little-endian output has this direct path; every other format goes through
// the base class's scratch conversion. The output is interleaved, so a stereo piece at offset 1024
// starts at element 2048.
int64_t OggLoader::ReadConverted(void* buffer, int64_t samples, int format) {
    if (format != SampleS16LE)
        return SoundLoader::ReadConverted(buffer, samples, format);
    auto* out = static_cast<int16_t*>(buffer);
    return Decode(samples, [&](float** pcm, int64_t at, long count) {
        int16_t* frame = out + at * channels_;
        for (long i = 0; i < count; ++i)
            for (int c = 0; c < channels_; ++c)
                *frame++ = FloatToS16(pcm[c][i]);
    });
}

// Builds an independent decoder on a reopened handle and moves it to this loader's position, so
// the copy and the original read apart from each other. It is null when there is no file, the
// reopen fails or the open fails.
std::unique_ptr<SoundLoader> OggLoader::Clone() {
    if (!file_)
        return nullptr;
    std::unique_ptr<IFile> again = file_->Reopen();
    if (again)
        again->Seek(0);  // a reopened file starts where the original stands
    auto copy = std::make_unique<OggLoader>();
    if (!again || !copy->Open(std::move(again)))
        return nullptr;
    int64_t position = TellSample();
    if (position > 0)
        copy->SeekSample(position);
    return copy;
}

int64_t OggLoader::TellSample() {
    return open_ ? ov_pcm_tell(&vorbis_) : 0;
}

// A successful seek clears finished_. A failed seek to a nonzero position leaves the place
// unchanged and reports it. Only a failed seek to 0 falls back to reopening the file.
int64_t OggLoader::SeekSample(int64_t position) {
    if (!open_)
        return 0;
    if (ov_pcm_seek(&vorbis_, position) == 0) {
        finished_ = false;
        return position;
    }
    if (position != 0)
        return TellSample();
    // Restarting a stream that cannot seek: read it again from a fresh handle on the same file.
    std::unique_ptr<IFile> again = file_ ? file_->Reopen() : nullptr;
    if (again)
        again->Seek(0);
    int64_t current = TellSample();
    if (!again) {
        finished_ = true;
        return current;
    }
    // Open starts with Clear, so the old decoder is already gone whether or not the new one opens.
    if (!Open(std::move(again))) {
        // The old state is gone with the failed open; the stream counts as finished.
        finished_ = true;
        return current;
    }
    return TellSample();
}

} // namespace Kest3
