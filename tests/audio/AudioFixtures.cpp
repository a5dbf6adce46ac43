/*
 * Builds audio test fixtures as in-memory bytes and measures recorded float sample streams. le16
 * and le32 give the little-endian fields that chunk, makeWav and makeXm use to lay out RIFF/WAVE
 * files and XM modules. sine makes interleaved float PCM, which encodeOgg passes to the content
 * library's Vorbis encoder, and squareSample makes looped XM sample data. findBursts,
 * longestSilence and estimateFrequency only read the buffer they are given and keep no state
 * between calls.
 */
#include "AudioFixtures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "content/OggWriter.h"
#include "support/TempDir.h"

namespace audiotest {

// Low byte first, so 0x0104 becomes the bytes 0x04, 0x01.
std::string le16(uint16_t v) {
    return std::string{char(v & 0xFF), char(v >> 8)};
}

std::string le32(uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// The size field counts only the body and not the pad byte. With padding, the 3-byte body "abc"
// becomes tag, size 3, "abc" and NUL, which is 12 bytes, so the next chunk starts at an even
// offset.
std::string chunk(const std::string& tag, const std::string& body, bool pad) {
    std::string out = tag + le32(uint32_t(body.size())) + body;
    if (pad && (body.size() & 1))
        out += '\0';
    return out;
}

std::string makeWav(int channels, int rate, int bits, const std::string& data, uint16_t formatTag,
                    const std::string& chunksBeforeFormat) {
    // The 16-byte fmt body holds the format tag, channels, rate, byte rate (rate*channels*bits/8),
    // block align (channels*bits/8) and bits. Stereo 16-bit at 44100 gives a byte rate of 176400
    // and a block align of 4. Integer division makes 4-bit mono's block align 0.
    std::string fmt = le16(formatTag) + le16(uint16_t(channels)) + le32(uint32_t(rate)) +
                      le32(uint32_t(rate * channels * bits / 8)) + le16(uint16_t(channels * bits / 8)) +
                      le16(uint16_t(bits));
    // Extra chunks go unchanged right after "WAVE", so tests can put LIST or odd-sized chunks
    // ahead of fmt. The RIFF size counts "WAVE" and every chunk but not its own 8-byte header.
    std::string body = "WAVE" + chunksBeforeFormat + chunk("fmt ", fmt) + chunk("data", data);
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

std::vector<float> sine(double hz, double seconds, int channels, int rate, float amplitude) {
    // The frame count truncates, so 0.1 s at 8000 Hz gives 800 frames.
    const size_t frames = size_t(seconds * rate);
    std::vector<float> out(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * size_t(channels) + size_t(c)] = amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / rate));
    return out;
}

std::string encodeOgg(const std::vector<float>& interleaved, int channels, int rate, int serial) {
    return qfcontent::encodeOggVorbis(qfcontent::Pcm{channels, rate, interleaved}, 0.4f, serial);
}

XmSampleDesc squareSample(int length, int8_t amplitude) {
    XmSampleDesc s;
    for (int i = 0; i < length; ++i)
        s.data.push_back((i / 16) % 2 ? int8_t(-amplitude) : amplitude);
    s.loopStart = 0;
    s.loopLength = uint32_t(length);
    s.loopType = 1;
    return s;
}

namespace {

std::string envelopeBytes(const XmEnvelopeDesc& e) {
    std::string out;
    // Always writes 12 points of 4 bytes each, 48 bytes in all. Missing points are written as
    // zeros and points past the twelfth are dropped.
    for (size_t p = 0; p < 12; ++p) {
        auto point = p < e.points.size() ? e.points[p] : std::pair<uint16_t, uint16_t>{0, 0};
        out += le16(point.first) + le16(point.second);
    }
    return out;
}

} // namespace

std::string makeXm(const XmSong& song) {
    std::string out = "Extended Module: ";
    out += std::string(20, ' ');
    // headerMarker false writes 0 instead of 26 in the marker byte, so tests can build a module
    // with a bad marker.
    out += song.headerMarker ? char(26) : char(0);
    out += std::string("FastTracker v2.00   ").substr(0, 20);
    out += le16(0x0104);
    std::string header;
    header += le16(uint16_t(song.order.size()));
    header += le16(uint16_t(song.restart));
    header += le16(uint16_t(song.channels));
    // A non-negative override is written as the pattern count even when it differs from the number
    // of patterns actually written below.
    header += le16(uint16_t(song.patternCountOverride >= 0 ? song.patternCountOverride : int(song.patterns.size())));
    header += le16(uint16_t(song.instruments.size()));
    header += le16(song.linear ? 1 : 0);
    header += le16(uint16_t(song.tempo));
    header += le16(uint16_t(song.bpm));
    std::string order(256, '\0');
    // Entries past 256 are left out of the table, but the count written above still reports the
    // full order size.
    for (size_t i = 0; i < song.order.size() && i < 256; ++i)
        order[i] = char(song.order[i]);
    header += order;
    // The header size field counts itself: 8 16-bit fields (16 bytes) plus the 256-byte order
    // table make 272, plus 4 gives 276.
    out += le32(uint32_t(header.size() + 4)) + header;
    for (size_t p = 0; p < song.patterns.size(); ++p) {
        // A pattern without an entry in patternRows gets 64 rows.
        const int rows = p < song.patternRows.size() ? song.patternRows[p] : 64;
        std::string data;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < song.channels; ++c) {
                size_t i = size_t(r * song.channels + c);
                // Cells are taken row-major (row*channels+channel), and cells past the end of the
                // vector become empty notes.
                XmNoteDesc n = i < song.patterns[p].size() ? song.patterns[p][i] : XmNoteDesc{};
                data += char(n.note);
                data += char(n.instrument);
                data += char(n.volume);
                data += char(n.effect);
                data += char(n.param);
            }
        // The pattern header length is 9: the 4-byte length, packing type 0, 16-bit row count and
        // 16-bit data size. Data is unpacked at 5 bytes per cell, so 64 rows of 4 channels take
        // 1280 bytes.
        out += le32(9) + char(0) + le16(uint16_t(rows)) + le16(uint16_t(data.size())) + data;
    }
    for (const XmInstrumentDesc& in : song.instruments) {
        const int count = in.sampleCount >= 0 ? in.sampleCount : int(in.samples.size());
        if (count == 0) {
            // An instrument without samples gets a 29-byte header (length, 22-byte name, type,
            // count 0) with no sample-header size and no extended fields.
            out += le32(29) + std::string(22, ' ') + char(0) + le16(0);
            continue;
        }
        // The 40 here is the sample header size, and each header written below is 40 bytes: three
        // 32-bit fields, five single bytes, one reserved byte and a 22-byte name.
        std::string h = std::string(22, ' ') + char(0) + le16(uint16_t(count)) + le32(40);
        h += std::string(96, '\0');  // every note plays sample 0
        h += envelopeBytes(in.volumeEnvelope) + envelopeBytes(in.panEnvelope);
        h += char(in.volumeEnvelope.points.size()) + std::string(1, char(in.panEnvelope.points.size()));
        h += char(in.volumeEnvelope.sustain);
        h += char(in.volumeEnvelope.loopStart);
        h += char(in.volumeEnvelope.loopEnd);
        h += char(in.panEnvelope.sustain);
        h += char(in.panEnvelope.loopStart);
        h += char(in.panEnvelope.loopEnd);
        h += char(in.volumeEnvelope.flags);
        h += char(in.panEnvelope.flags);
        h += char(in.vibratoType);
        h += char(in.vibratoSweep);
        h += char(in.vibratoDepth);
        h += char(in.vibratoRate);
        h += le16(in.fadeout);
        h += std::string(22, '\0');
        // Header length: 29 for the name, type, count and header size, +96 map = 125, +96
        // envelopes = 221, +2 point counts, +6 sustain/loop bytes, +2 flags, +4 vibrato, +2
        // fadeout and +22 reserved make 259, plus 4 gives 263.
        out += le32(uint32_t(h.size() + 4)) + h;
        for (int s = 0; s < count; ++s) {
            // When sampleCount exceeds the samples given, the extra headers come from empty
            // descriptors, so their length field is 0.
            XmSampleDesc smp = s < int(in.samples.size()) ? in.samples[size_t(s)] : XmSampleDesc{};
            out += le32(uint32_t(smp.data.size())) + le32(smp.loopStart) + le32(smp.loopLength);
            out += char(smp.volume);
            out += char(smp.finetune);
            out += char(smp.loopType);
            out += char(smp.panning);
            out += char(smp.relativeNote);
            out += char(0);
            out += std::string(22, ' ');
        }
        // Sample bodies are written only for samples that exist, in header order.
        for (int s = 0; s < count && s < int(in.samples.size()); ++s) {
            int8_t previous = 0;
            for (int8_t v : in.samples[size_t(s)].data) {
                // Each byte is the difference from the previous value, wrapped to 8 bits: 100 then
                // -100 stores 100 and then int8_t(-200), which is 56.
                out += char(int8_t(v - previous));
                previous = v;
            }
        }
    }
    return out;
}

std::vector<Burst> findBursts(const std::vector<float>& samples, float threshold, size_t bridge) {
    std::vector<Burst> bursts;
    size_t quiet = 0;
    bool inBurst = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float a = std::fabs(samples[i]);
        if (a > threshold) {
            if (!inBurst) {
                // A burst opens at the first sample above the threshold and its end moves past
                // each further loud sample.
                bursts.push_back({i, i + 1, a});
                inBurst = true;
            }
            bursts.back().end = i + 1;
            bursts.back().peak = std::max(bursts.back().peak, a);
            quiet = 0;
        } else if (inBurst && ++quiet > bridge) {
            inBurst = false;
        }
    }
    return bursts;
}

size_t longestSilence(const std::vector<float>& samples, size_t begin, size_t end, float threshold) {
    size_t longest = 0, run = 0;
    for (size_t i = begin; i < end && i < samples.size(); ++i) {
        // A sample at exactly the threshold counts as silent. The scan stops at the end of the
        // buffer even if `end` lies past it.
        run = std::fabs(samples[i]) <= threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

double estimateFrequency(const std::vector<float>& samples, size_t begin, size_t end, int rate) {
    size_t crossings = 0;
    for (size_t i = begin + 1; i < end && i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    // There are two crossings per cycle. A 441 Hz tone at 22050 Hz over 2205 frames gives about 88
    // crossings, and 88/2*22050/2205 = 440. An empty or reversed range returns 0.
    return end > begin ? double(crossings) / 2.0 * rate / double(end - begin) : 0;
}

} // namespace audiotest

