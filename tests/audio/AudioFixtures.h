#pragma once
// Builders for the audio tests' fixtures (WAV by hand, Ogg through the content library, XM modules) and
// measures of recorded output.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

// Polls `condition` until it holds or about `ms` milliseconds passed; the sources and the refill
// threads advance in real time, so the tests wait for a state instead of sleeping a guessed time.
template <typename F>
bool waitFor(F&& condition, int ms) {
    for (int waited = 0; waited < ms; waited += 5) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// A RIFF/WAVE file; `chunksBeforeFormat` are written verbatim between "WAVE" and "fmt ".
std::string makeWav(int channels, int rate, int bits, const std::string& data, uint16_t formatTag = 1,
                    const std::string& chunksBeforeFormat = "");
std::string chunk(const std::string& tag, const std::string& body, bool pad = true);
std::string le16(uint16_t v);
std::string le32(uint32_t v);

// Interleaved float samples -> Ogg Vorbis bytes.
std::string encodeOgg(const std::vector<float>& interleaved, int channels, int rate, int serial = 1234);
// A sine of `hz` at `amplitude`, `seconds` long, same value on every channel.
std::vector<float> sine(double hz, double seconds, int channels, int rate, float amplitude = 0.5f);

// A small XM module. Notes are written unpacked (five bytes each).
struct XmNoteDesc {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};
struct XmSampleDesc {
    std::vector<int8_t> data;  // 8-bit sample values (stored delta-encoded)
    uint32_t loopStart = 0, loopLength = 0;
    uint8_t loopType = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};
struct XmEnvelopeDesc {
    std::vector<std::pair<uint16_t, uint16_t>> points;
    uint8_t sustain = 0, loopStart = 0, loopEnd = 0, flags = 0;
};
struct XmInstrumentDesc {
    std::vector<XmSampleDesc> samples;
    int sampleCount = -1;  // written count; -1: samples.size()
    XmEnvelopeDesc volumeEnvelope, panEnvelope;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    uint16_t fadeout = 0;
};
struct XmSong {
    int channels = 4;
    int tempo = 6;
    int bpm = 125;
    bool linear = true;
    bool headerMarker = true;
    std::vector<uint8_t> order = {0};
    int restart = 0;
    int patternCountOverride = -1;
    std::vector<std::vector<XmNoteDesc>> patterns;  // each rows x channels
    std::vector<int> patternRows;                   // rows of each pattern
    std::vector<XmInstrumentDesc> instruments;
};
std::string makeXm(const XmSong& song);
// A sample of a square wave (period 32 samples), looped forward over its whole length.
XmSampleDesc squareSample(int length = 256, int8_t amplitude = 100);

// Runs of samples whose magnitude stays above `threshold` (allowing quiet stretches shorter than
// `bridge` samples inside a run, such as zero crossings).
struct Burst {
    size_t begin = 0, end = 0;
    float peak = 0;
};
std::vector<Burst> findBursts(const std::vector<float>& samples, float threshold, size_t bridge);
// Longest stretch of near-silence in [begin, end).
size_t longestSilence(const std::vector<float>& samples, size_t begin, size_t end, float threshold);
// Zero-crossing estimate of the dominant frequency in [begin, end).
double estimateFrequency(const std::vector<float>& samples, size_t begin, size_t end, int rate);

} // namespace audiotest

#include "support/ChildProcess.h"

namespace audiotest {

// OpenAL Soft reads its configuration once per process, so cases that need another backend run a
// registered body in a fresh copy of the test program (before any test, so nothing opened AL yet).
using ChildBody = int (*)();
struct ChildBodyRegistrar {
    ChildBodyRegistrar(const char* name, ChildBody body);
};
#define AUDIO_CHILD_BODY(name)                                                          \
    static int name();                                                                  \
    static const ::audiotest::ChildBodyRegistrar name##_registrar(#name, &name);       \
    static int name()

qftest::ChildResult runFreshProcess(const char* body, const std::vector<std::string>& env, int timeoutMs = 30000);

} // namespace audiotest
