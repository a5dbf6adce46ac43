#pragma once
// A FastTracker 2 module as loaded into memory. Every count and index here has been checked against
// the XM limits by the loader, so the sequencer can index without further tests except where noted.
#include <array>
#include <cstdint>
#include <vector>

namespace Kest3 {

constexpr int kXmMaxChannels = 32;
constexpr int kXmMaxSamplesPerInstrument = 16;
constexpr int kXmEnvelopePoints = 12;

struct XmNote {
    uint8_t note = 0;        // 1-96, 97 key off, 0 none
    uint8_t instrument = 0;  // 1-based, 0 none
    uint8_t volume = 0;      // volume-column byte
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmNote> notes;  // rows x channels, row-major
};

enum XmEnvelopeFlags : uint8_t { EnvelopeOn = 1, EnvelopeSustain = 2, EnvelopeLoop = 4 };

struct XmEnvelope {
    std::array<uint16_t, kXmEnvelopePoints> ticks{};
    std::array<uint16_t, kXmEnvelopePoints> values{};
    uint8_t points = 0;
    uint8_t sustain = 0;
    uint8_t loopStart = 0;
    uint8_t loopEnd = 0;
    uint8_t flags = 0;
};

enum XmLoopType : uint8_t { LoopNone = 0, LoopForward = 1, LoopPingPong = 2 };

struct XmSample {
    uint32_t length = 0;     // in samples (not bytes)
    uint32_t loopStart = 0;  // in samples
    uint32_t loopLength = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t loopType = LoopNone;
    bool sixteenBit = false;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
    int moduleSample = -1;   // the output's sample index; -1 plays nothing
};

struct XmInstrument {
    std::array<uint8_t, 96> noteMap{};  // sample index per note; 0xFF for none
    XmEnvelope volumeEnvelope;
    XmEnvelope panEnvelope;
    uint8_t vibratoType = 0;
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
    uint16_t fadeout = 0;
    std::vector<XmSample> samples;
};

struct XmModule {
    int songLength = 1;
    int restart = 0;
    int channels = 0;
    uint8_t flags = 0;  // bit 7: linear frequency table
    int tempo = 6;      // ticks per row
    int bpm = 125;
    std::array<uint8_t, 256> order{};
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;

    bool Linear() const { return (flags & 0x80) != 0; }
};

} // namespace Kest3
