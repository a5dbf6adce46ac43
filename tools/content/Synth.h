#pragma once
#include "content/Pcm.h"
#include "content/Random.h"

namespace qfcontent {

enum class Wave { Sine, Triangle, Square };

// How a note starts and dies away: a linear attack, then an exponential decay with the given half-life.
struct Envelope {
    float attack = 0.005f;    // seconds
    float halfLife = 0.2f;    // seconds; 0 keeps the level after the attack
    float release = 0.01f;    // seconds of linear fade at the very end of the note
};

// Silence of the given length, to mix notes into.
Pcm silence(float seconds, int rate = 22050, int channels = 1);

// Mixes one note into `pcm`. `pan` runs from -1 (left) to 1 (right) and only matters for stereo.
void addTone(Pcm& pcm, float start, float duration, float frequency, float amplitude, const Envelope& envelope,
             Wave wave = Wave::Sine, float pan = 0.0f);

// One plain sine at a constant level from the first sample to the last, mono: a test tone whose
// frequency a measurement can pick out of a mix, and which loops without a click at whole periods.
Pcm steadyTone(float seconds, float frequency, float amplitude, int rate = 44100);

// A struck metal sound: a few inharmonic partials, each decaying at its own pace.
void addBell(Pcm& pcm, float start, float duration, float frequency, float amplitude, float pan = 0.0f);

// Low-passed noise swelling and fading like a wave on the shore (`smoothing` 0..1: higher is darker).
void addSurf(Pcm& pcm, float start, float duration, float amplitude, float smoothing, Random& random,
             float pan = 0.0f);

// Scales the whole sound so that its loudest sample has the magnitude `peak`.
void normalise(Pcm& pcm, float peak);

} // namespace qfcontent
