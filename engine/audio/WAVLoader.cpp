/*
 * Parses a RIFF/WAVE header and then reads frames straight from the file. Open walks the chunks up
 * to the data chunk and leaves the file at its first byte. TellSample, SeekSample and
 * ReadInterleaved convert between byte offsets and frames using bits_ and channels_, and every
 * read is bounded by sampleCount_.
 */
#include "engine/audio/WAVLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/platform/FileSystem.h"

namespace Kest3 {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

} // namespace

bool WAVLoader::Open(std::unique_ptr<IFile> file) {
    file_ = std::move(file);
    if (!file_)
        return false;
    uint8_t header[12];
    if (file_->Read(header, 12) != 12)
        return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        std::printf("Invalid wave header (%08x %08x)\n", le32(header), le32(header + 8));
        return false;
    }
    const int64_t fileSize = file_->GetSize();
    bool haveFormat = false;
    uint16_t formatTag = 0;
    // The walk ends only at the data chunk or when a chunk header cannot be read; chunks other
    // than fmt and data are skipped.
    for (;;) {
        uint8_t chunk[8];
        if (file_->Read(chunk, 8) != 8) {
            std::printf("Short read on subchunk\n");
            return false;
        }
        const int64_t size = le32(chunk + 4);
        const int64_t body = file_->Tell();
        // RIFF chunks are word-aligned: an odd-sized chunk is followed by one pad byte.
        const int64_t next = body + size + (size & 1);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (size < 16 || file_->Read(fmt, 16) != 16) {
                std::printf("Short read on fmt subchunk\n");
                return false;
            }
            formatTag = le16(fmt);
            channels_ = le16(fmt + 2);
            // The unsigned 32-bit rate is capped at the int maximum so it cannot turn negative in
            // rate_.
            rate_ = int(std::min<uint32_t>(le32(fmt + 4), 0x7FFFFFFF));
            bits_ = le16(fmt + 14);
            haveFormat = true;
            file_->Seek(next);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                std::printf("fmt chunk not found before data chunk\n");
                return false;
            }
            if (formatTag == 1 && bits_ == 16)
                format_ = SampleS16LE;
            else if (formatTag == 1 && bits_ == 8)
                format_ = SampleU8;
            else if (formatTag != 1 && bits_ == 4)
                format_ = SampleNibbleA;
            else
                format_ = 0;
            if (format_ == 0 || channels_ == 0 || rate_ == 0) {
                std::printf("Only uncompressed signed 8/16 bit PCM wav files supported\n");
                return false;
            }
            // A header that claims more data than the file holds is believed only as far as the file goes.
            const int64_t dataBytes = std::clamp<int64_t>(fileSize - body, 0, size);
            // Example: a 1000-byte file whose data starts at 44 and claims 2000 bytes keeps 956;
            // at 16-bit stereo that is 956 * 8 / 32 = 239 whole frames, with the leftover bytes
            // dropped.
            sampleCount_ = dataBytes * 8 / (int64_t(bits_) * channels_);
            // Open returns with the file at this offset, so TellSample starts at 0.
            firstSample_ = body;
            return true;
        } else {
            file_->Seek(next);
        }
    }
}

int64_t WAVLoader::ReadInterleaved(void* buffer, int64_t samples) {
    if (!file_ || format_ == 0)
        return 0;
    const int64_t frameBits = int64_t(bits_) * channels_;
    // A negative request, or one running past the end of the data chunk, shrinks to what remains.
    samples = std::clamp<int64_t>(samples, 0, sampleCount_ - TellSample());
    // Whole frames only, and at most what one file read can move.
    samples = std::min<int64_t>(samples, (int64_t(1) << 30) * 8 / frameBits);
    const int64_t bytes = samples * frameBits / 8;
    if (bytes <= 0)
        return 0;
    uint32_t got = file_->Read(buffer, uint32_t(bytes));
    // A short read counts only the complete frames it delivered.
    return int64_t(got) * 8 / frameBits;
}

SoundFormatInfo WAVLoader::GetFormat() {
    return {format_, channels_, rate_, sampleCount_};
}

std::unique_ptr<SoundLoader> WAVLoader::Clone() {
    if (!file_)
        return nullptr;
    auto copy = std::make_unique<WAVLoader>();
    std::unique_ptr<IFile> again = file_->Reopen();
    if (again)
        again->Seek(0);  // a reopened file starts where the original stands
    if (!again || !copy->Open(std::move(again)))
        return nullptr;
    // The copy parses the header afresh and then moves to this decoder's frame.
    copy->SeekSample(TellSample());
    return copy;
}

int64_t WAVLoader::TellSample() {
    if (!file_ || format_ == 0)
        return 0;
    return (file_->Tell() - firstSample_) * 8 / (int64_t(bits_) * channels_);
}

int64_t WAVLoader::SeekSample(int64_t position) {
    if (!file_ || format_ == 0)
        return 0;
    position = std::clamp<int64_t>(position, 0, sampleCount_);
    // Example: frame 100 of 16-bit stereo lies 100 * 16 * 2 / 8 = 400 bytes after firstSample_.
    file_->Seek(firstSample_ + position * bits_ * channels_ / 8);
    return TellSample();
}

} // namespace Kest3
