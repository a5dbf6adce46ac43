/*
 * Synthesises float PCM: silence makes a zeroed buffer, and addTone, addBell and addSurf mix
 * sounds into it, each adding to what is already there. Frames are interleaved, channels samples
 * per frame. Every sound is clipped to the buffer by frameSpan and written through mixInto.
 * normalise rescales the finished mix.
 */
#include "content/Synth.h"

#include <algorithm>
#include <cmath>

namespace qfcontent {
namespace {

constexpr float kTwoPi = 6.2831853f;

float waveValue(Wave wave, float phase) {
    // `phase` counts cycles, so only its fractional part matters; triangle runs -1 at t=0, up to 1
    // at t=0.5, and back down.
    float t = phase - std::floor(phase);
    switch (wave) {
    case Wave::Triangle: return t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
    case Wave::Square: return t < 0.5f ? 0.6f : -0.6f;
    case Wave::Sine: break;
    }
    return std::sin(kTwoPi * t);
}

float envelopeLevel(const Envelope& e, float t, float duration) {
    // With attack 0.01 s and halfLife 0.2 s, at t=0.21 the ramp is done and the decay has halved
    // the level to 0.5; release then fades it linearly to 0 at `duration`.
    float level = e.attack > 0 && t < e.attack ? t / e.attack : 1.0f;
    if (e.halfLife > 0 && t > e.attack) level *= std::exp2(-(t - e.attack) / e.halfLife);
    float left = duration - t;
    if (e.release > 0 && left < e.release) level *= std::max(left, 0.0f) / e.release;
    return level;
}

// Adds one sample value into frame `i`, spread over the channels by the pan position.
void mixInto(Pcm& pcm, size_t i, float value, float pan) {
    if (pcm.channels == 1) {
        pcm.samples[i] += value;
        return;
    }
    // Constant-power pan: left² + right² = 1, so pan 0 gives about 0.707 on each side. Only
    // channels 0 and 1 of a frame are written.
    float left = std::sqrt(0.5f * (1.0f - pan)), right = std::sqrt(0.5f * (1.0f + pan));
    pcm.samples[i * size_t(pcm.channels)] += value * left;
    pcm.samples[i * size_t(pcm.channels) + 1] += value * right;
}

// The frames [first, last) of a note starting at `start` seconds, clipped to the sound.
std::pair<size_t, size_t> frameSpan(const Pcm& pcm, float start, float duration) {
    // At rate 22050, start 0.5 and duration 0.1 give frames [11025, 13230). Negative times clip to
    // frame 0, and `last` never falls below `first`, so a note outside the buffer covers no
    // frames.
    size_t first = size_t(std::max(0.0f, start) * float(pcm.rate));
    size_t last = std::min(pcm.frames(), size_t(std::max(0.0f, start + duration) * float(pcm.rate)));
    return {first, std::max(first, last)};
}

} // namespace

Pcm silence(float seconds, int rate, int channels) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    pcm.samples.assign(size_t(std::max(0.0f, seconds) * float(rate)) * size_t(channels), 0.0f);
    return pcm;
}

Pcm steadyTone(float seconds, float frequency, float amplitude, int rate) {
    Pcm pcm = silence(seconds, rate, 1);
    // All-zero envelope: there is no attack ramp, no decay and no release fade, so the level stays
    // 1 throughout.
    addTone(pcm, 0, seconds, frequency, amplitude, Envelope{0.0f, 0.0f, 0.0f});
    return pcm;
}

void addTone(Pcm& pcm, float start, float duration, float frequency, float amplitude, const Envelope& envelope,
             Wave wave, float pan) {
    auto [first, last] = frameSpan(pcm, start, duration);
    for (size_t i = first; i < last; ++i) {
        // Time counts from the first clipped frame, so a note with a negative start still begins
        // from its own time zero.
        float t = float(i - first) / float(pcm.rate);
        mixInto(pcm, i, amplitude * envelopeLevel(envelope, t, duration) * waveValue(wave, frequency * t), pan);
    }
}

void addBell(Pcm& pcm, float start, float duration, float frequency, float amplitude, float pan) {
    struct Partial {
        float ratio, level, halfLife;
    };
    // Each entry is frequency ratio, relative level and decay half-life; the higher partials are
    // quieter and die away faster.
    const Partial partials[] = {{1.0f, 1.0f, 0.45f}, {2.76f, 0.45f, 0.22f}, {5.40f, 0.25f, 0.12f}, {8.93f, 0.12f, 0.07f}};
    for (const Partial& p : partials)
        addTone(pcm, start, duration, frequency * p.ratio, amplitude * p.level, Envelope{0.002f, p.halfLife, 0.05f},
                Wave::Sine, pan);
}

void addSurf(Pcm& pcm, float start, float duration, float amplitude, float smoothing, Random& random, float pan) {
    auto [first, last] = frameSpan(pcm, start, duration);
    float low = 0.0f;
    for (size_t i = first; i < last; ++i) {
        float t = float(i - first) / float(pcm.rate);
        // One-pole low-pass of white noise: smoothing 0 passes the noise unchanged, and values
        // near 1 make `low` follow it only slowly.
        low += (1.0f - smoothing) * (random.range(-1.0f, 1.0f) - low);
        // sin² of π·t/duration rises from 0 to 1 at mid-note and back to 0 at the end.
        float swell = std::sin(3.1415927f * t / duration);
        mixInto(pcm, i, amplitude * swell * swell * low, pan);
    }
}

void normalise(Pcm& pcm, float peak) {
    float loudest = 0.0f;
    for (float s : pcm.samples) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (loudest <= 0.0f) return;
    for (float& s : pcm.samples) s *= peak / loudest;
}

} // namespace qfcontent
