/*
 * Loads an XM module. ModuleReader gives buffered little-endian reads; a read past the end yields
 * zeros and sets a flag. loadModule reads the fixed header, then every pattern, then every
 * instrument, each instrument's sample headers followed by their sample data. skipTo jumps past
 * each structure by its declared size without ever moving back. Sample data is delta-decoded, cut
 * to its loop and handed to the output as a mono MemSoundLoader, and LoadXmModule maps an
 * allocation failure to XmOutOfMemory and closes the reader.
 */
#include "engine/audio/XmLoader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/audio/ModuleOutput.h"
#include "engine/audio/SoundLoader.h"
#include "engine/platform/FileSystem.h"

namespace Kest3 {

int ModuleReader::Open(const std::string& path) {
    if (file_)
        return 2;
    // A path the file system cannot open gives a null file, which the other overload reports as 1.
    return Open(GetFileSystem().Open(path, "rb"));
}

int ModuleReader::Open(std::unique_ptr<IFile> file) {
    if (file_)
        return 2;
    if (!file)
        return 1;
    file_ = std::move(file);
    size_ = std::max<int64_t>(file_->GetSize(), 0);
    position_ = 0;
    bufferStart_ = 0;
    bufferFill_ = 0;
    ranPastEnd_ = false;
    return 0;
}

void ModuleReader::Close() {
    file_.reset();
    size_ = 0;
    position_ = 0;
    bufferFill_ = 0;
}

bool ModuleReader::Refill() {
    if (!file_ || position_ >= size_)
        return false;
    // The buffer is read from the logical position, so a Seek costs nothing until the next read.
    file_->Seek(position_);
    bufferStart_ = position_;
    bufferFill_ = file_->Read(buffer_, sizeof buffer_);
    return bufferFill_ > 0;
}

uint32_t ModuleReader::ReadBlock(void* destination, uint32_t bytes) {
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t done = 0;
    while (done < bytes) {
        // The buffer is reused only while the position lies inside it; a Seek outside it forces a
        // refill.
        if (position_ < bufferStart_ || position_ >= bufferStart_ + bufferFill_) {
            if (!Refill())
                break;
        }
        const uint32_t offset = uint32_t(position_ - bufferStart_);
        const uint32_t n = std::min(bytes - done, bufferFill_ - offset);
        std::memcpy(out + done, buffer_ + offset, n);
        done += n;
        position_ += n;
    }
    // The unread tail of the destination is zeroed, so past the end the Read helpers return zeros
    // and never stale bytes.
    if (done < bytes) {
        std::memset(out + done, 0, bytes - done);
        ranPastEnd_ = true;
    }
    return done;
}

uint8_t ModuleReader::Read8() {
    uint8_t b = 0;
    ReadBlock(&b, 1);
    return b;
}

uint16_t ModuleReader::Read16() {
    uint8_t b[2];
    ReadBlock(b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

uint32_t ModuleReader::Read32() {
    uint8_t b[4];
    ReadBlock(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void ModuleReader::Seek(int64_t position) {
    position_ = std::max<int64_t>(position, 0);
    // Seeking past the end only sets the flag; reads from there fail and give zeros.
    if (position_ > size_)
        ranPastEnd_ = true;
}

namespace {

constexpr int64_t kHeaderStart = 60;
constexpr int kXmMaxPatterns = 256;
constexpr int kXmMaxInstruments = 128;
constexpr int kXmMaxRows = 256;

// Skips to the end of a structure whose declared size may be smaller than what was already read.
void skipTo(ModuleReader& r, int64_t start, uint32_t declared) {
    // Example: a structure starting at 100 that declares 9 bytes, after 11 bytes were read, leaves
    // the reader at 111 rather than back at 109.
    r.Seek(std::max<int64_t>(start + int64_t(declared), r.Tell()));
}

void readPattern(ModuleReader& r, XmPattern& pattern, int channels) {
    const int64_t start = r.Tell();
    const uint32_t headerLength = r.Read32();
    r.Read8();  // packing type, always 0
    const int rows = r.Read16();
    const uint32_t packedSize = r.Read16();
    skipTo(r, start, headerLength);
    pattern.rows = std::clamp(rows, 1, kXmMaxRows);
    pattern.notes.assign(size_t(pattern.rows) * channels, XmNote{});
    // Only the bytes the file still holds are read, but the Seek below still moves past the whole
    // declared size, so the next read sets the past-end flag.
    const uint32_t available = uint32_t(std::min<int64_t>(packedSize, r.Left()));
    std::vector<uint8_t> packed(available);
    r.ReadBlock(packed.data(), available);
    r.Seek(r.Tell() + (packedSize - available));
    size_t at = 0;
    // Once the packed bytes run out, next yields 0, so a note cut short gets zeros for its missing
    // fields.
    auto next = [&]() -> uint8_t { return at < packed.size() ? packed[at++] : 0; };
    for (XmNote& note : pattern.notes) {
        if (at >= packed.size())
            break;
        const uint8_t first = next();
        // A set high bit marks a compressed note whose low five bits say which fields follow: 0x83
        // brings a note and an instrument byte and leaves volume, effect and param at 0. Otherwise
        // the byte is the note itself and four field bytes follow.
        if (first & 0x80) {
            note.note = (first & 1) ? next() : 0;
            note.instrument = (first & 2) ? next() : 0;
            note.volume = (first & 4) ? next() : 0;
            note.effect = (first & 8) ? next() : 0;
            note.param = (first & 16) ? next() : 0;
        } else {
            note.note = first;
            note.instrument = next();
            note.volume = next();
            note.effect = next();
            note.param = next();
        }
        if (note.note > 97)
            note.note = 0;
    }
}

void readEnvelopePoints(ModuleReader& r, XmEnvelope& envelope) {
    for (int p = 0; p < kXmEnvelopePoints; ++p) {
        envelope.ticks[p] = r.Read16();
        envelope.values[p] = std::min<uint16_t>(r.Read16(), 64);
    }
}

// Envelopes that point past their own points, or run backwards in time, are switched off.
void checkEnvelope(XmEnvelope& e) {
    e.points = std::min<uint8_t>(e.points, kXmEnvelopePoints);
    if (e.points < 1)
        e.flags = 0;
    // Ticks must strictly increase; two points on the same tick switch the whole envelope off.
    for (int p = 1; p < e.points; ++p)
        if (e.ticks[p] <= e.ticks[p - 1])
            e.flags = 0;
    if (e.sustain >= e.points)
        e.flags &= uint8_t(~EnvelopeSustain);
    if (e.loopStart >= e.points || e.loopEnd >= e.points || e.loopStart > e.loopEnd)
        e.flags &= uint8_t(~EnvelopeLoop);
}

// Turns the stored deltas into sample values and hands the sample to the output.
void readSampleData(ModuleReader& r, XmSample& sample, uint32_t byteLength, IModuleOutput& output) {
    const uint32_t bytes = uint32_t(std::min<int64_t>(byteLength, r.Left()));
    std::vector<uint8_t> data(bytes);
    r.ReadBlock(data.data(), bytes);
    r.Seek(r.Tell() + (byteLength - bytes));
    const int valueBytes = sample.sixteenBit ? 2 : 1;
    // An odd trailing byte of a 16-bit sample is not a whole value and is left out.
    uint32_t count = bytes / valueBytes;
    // Each stored value is the difference from the one before, added with wrap-around: the 8-bit
    // bytes 10, 5, 0xFB decode to 10, 15, 10.
    if (sample.sixteenBit) {
        int16_t previous = 0;
        for (uint32_t i = 0; i < count; ++i) {
            previous = int16_t(previous + int16_t(data[2 * i] | data[2 * i + 1] << 8));
            data[2 * i] = uint8_t(previous & 0xFF);
            data[2 * i + 1] = uint8_t(uint16_t(previous) >> 8);
        }
    } else {
        uint8_t previous = 0;
        for (uint32_t i = 0; i < count; ++i)
            data[i] = previous = uint8_t(previous + data[i]);
    }
    // The header's length and loop are cut to what was actually decoded, and a loop left with no
    // length plays as no loop.
    sample.length = std::min(sample.length, count);
    sample.loopStart = std::min(sample.loopStart, sample.length);
    sample.loopLength = std::min(sample.loopLength, sample.length - sample.loopStart);
    if (sample.loopLength == 0)
        sample.loopType = LoopNone;
    if (sample.length == 0)
        return;
    uint32_t end = sample.loopType != LoopNone ? sample.loopStart + sample.loopLength : sample.length;
    data.resize(size_t(end) * valueBytes);
    // Example: loopStart 2 and loopLength 4 give end 6 and values 0-5; the loop appends 4 and 3,
    // so repeating from 2 plays 2 3 4 5 4 3 2 3 with neither end doubled.
    if (sample.loopType == LoopPingPong) {
        // Played forwards then backwards: unrolled so the buffer can simply repeat its loop part.
        for (uint32_t i = end - 1; i-- > sample.loopStart + 1;)
            for (int b = 0; b < valueBytes; ++b)
                data.push_back(data[size_t(i) * valueBytes + b]);
    }
    const bool loop = sample.loopType != LoopNone;
    MemSoundLoader decoder(std::move(data), sample.sixteenBit ? SampleS16LE : SampleS8, 1, int(kModuleSampleRate));
    // The decoder is a local that ends with this function; a sample that does not loop gets loop
    // start 0.
    sample.moduleSample = output.CreateSample(decoder, loop ? sample.loopStart : 0, loop);
}

int readInstrument(ModuleReader& r, XmInstrument& instrument, IModuleOutput& output) {
    const int64_t start = r.Tell();
    const uint32_t headerSize = r.Read32();
    r.Seek(r.Tell() + 22 + 1);  // name and type
    const int sampleCount = r.Read16();
    // The map is cleared first, so an instrument that is rejected or has no samples maps no note
    // to a sample.
    instrument.noteMap.fill(0xFF);
    if (sampleCount > kXmMaxSamplesPerInstrument)
        return XmTooMany;
    if (sampleCount == 0) {
        skipTo(r, start, headerSize);
        return XmOk;
    }
    const uint32_t sampleHeaderSize = r.Read32();
    for (uint8_t& entry : instrument.noteMap) {
        entry = r.Read8();
        // An entry naming a sample the instrument lacks becomes 0xFF, the same as an unmapped
        // note.
        if (entry >= sampleCount)
            entry = 0xFF;
    }
    readEnvelopePoints(r, instrument.volumeEnvelope);
    readEnvelopePoints(r, instrument.panEnvelope);
    instrument.volumeEnvelope.points = r.Read8();
    instrument.panEnvelope.points = r.Read8();
    instrument.volumeEnvelope.sustain = r.Read8();
    instrument.volumeEnvelope.loopStart = r.Read8();
    instrument.volumeEnvelope.loopEnd = r.Read8();
    instrument.panEnvelope.sustain = r.Read8();
    instrument.panEnvelope.loopStart = r.Read8();
    instrument.panEnvelope.loopEnd = r.Read8();
    instrument.volumeEnvelope.flags = r.Read8() & 7;
    instrument.panEnvelope.flags = r.Read8() & 7;
    checkEnvelope(instrument.volumeEnvelope);
    checkEnvelope(instrument.panEnvelope);
    instrument.vibratoType = r.Read8();
    instrument.vibratoSweep = r.Read8();
    instrument.vibratoDepth = r.Read8();
    instrument.vibratoRate = r.Read8();
    instrument.fadeout = r.Read16();
    skipTo(r, start, headerSize);

    instrument.samples.resize(size_t(sampleCount));
    // All sample headers come before any sample data, so the byte lengths are kept for the second
    // loop, since sample.length is already counted in values.
    std::vector<uint32_t> byteLengths(static_cast<size_t>(sampleCount), 0u);
    for (int s = 0; s < sampleCount; ++s) {
        XmSample& sample = instrument.samples[size_t(s)];
        const int64_t sampleStart = r.Tell();
        const uint32_t length = r.Read32();
        const uint32_t loopStart = r.Read32();
        const uint32_t loopLength = r.Read32();
        sample.volume = std::min<uint8_t>(r.Read8(), 64);
        sample.finetune = int8_t(r.Read8());
        const uint8_t type = r.Read8();
        sample.panning = r.Read8();
        sample.relativeNote = int8_t(r.Read8());
        // Loop type 3 counts as no loop, and bit 4 marks 16-bit data, whose lengths and loop
        // points are converted from bytes to values.
        sample.loopType = (type & 3) == 3 ? uint8_t(LoopNone) : uint8_t(type & 3);
        sample.sixteenBit = (type & 16) != 0;
        const uint32_t unit = sample.sixteenBit ? 2 : 1;
        byteLengths[size_t(s)] = length;
        sample.length = length / unit;
        sample.loopStart = loopStart / unit;
        sample.loopLength = loopLength / unit;
        // Skips whatever of the sample header was not read, and never fewer than 40 bytes from its
        // start.
        skipTo(r, sampleStart, std::max<uint32_t>(sampleHeaderSize, 40));
    }
    for (int s = 0; s < sampleCount; ++s)
        readSampleData(r, instrument.samples[size_t(s)], byteLengths[size_t(s)], output);
    return XmOk;
}

int loadModule(ModuleReader& r, XmModule& m, IModuleOutput& output) {
    r.Seek(17 + 20);
    if (r.Read8() != 26)
        return XmNoHeaderMarker;
    r.Seek(kHeaderStart);
    const uint32_t headerSize = r.Read32();
    const int songLength = r.Read16();
    const int restart = r.Read16();
    const int channels = r.Read16();
    // Counts above the limits are cut, so the extra patterns or instruments are never read.
    const int patternCount = std::min<int>(r.Read16(), kXmMaxPatterns);
    const int instrumentCount = std::min<int>(r.Read16(), kXmMaxInstruments);
    const uint16_t flags = r.Read16();
    const int tempo = r.Read16();
    const int bpm = r.Read16();
    r.ReadBlock(m.order.data(), 256);
    skipTo(r, kHeaderStart, headerSize);
    if (channels < 1 || channels > kXmMaxChannels)
        return XmTooMany;
    m.channels = channels;
    m.songLength = std::clamp(songLength, 1, 256);
    // A restart position outside the clamped song falls back to the first order entry.
    m.restart = restart < m.songLength ? restart : 0;
    m.flags = (flags & 1) ? 0x80 : 0;
    // A speed of 0 would never advance a row and a tempo of 0 would divide by zero.
    m.tempo = std::clamp(tempo, 1, 255);
    m.bpm = std::clamp(bpm, 32, 255);

    m.patterns.resize(size_t(patternCount));
    for (XmPattern& pattern : m.patterns)
        readPattern(r, pattern, channels);
    m.instruments.resize(size_t(instrumentCount));
    for (XmInstrument& instrument : m.instruments) {
        // Instruments load in file order, and the first failure ends the load with the rest left
        // default.
        const int result = readInstrument(r, instrument, output);
        if (result != XmOk)
            return result;
    }
    return XmOk;
}

} // namespace

int LoadXmModule(ModuleReader& reader, XmModule& module, IModuleOutput* output) {
    if (!output)
        return XmNoCallbacks;
    int result;
    try {
        result = loadModule(reader, module, *output);
    } catch (const std::bad_alloc&) {
        result = XmOutOfMemory;
    }
    // The reader is closed whatever the result, and RanPastEnd still reports afterwards whether
    // the file came up short.
    reader.Close();
    return result;
}

} // namespace Kest3
