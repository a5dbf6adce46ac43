// Sounds by tag (Data/Sounds/<tag>.ogg) and the music tracks (Data/Music), all synthesised.
#include "Demo.h"

#include <cmath>

#include "content/OggWriter.h"
#include "content/Synth.h"
#include "content/WavWriter.h"

using namespace qfcontent;

namespace {

float noteHz(int midi) { return 440.0f * std::exp2(float(midi - 69) / 12.0f); }

// Menu button press: a short, bright tick.
Pcm click() {
    Pcm pcm = silence(0.08f);
    addTone(pcm, 0, 0.08f, 1800, 0.6f, Envelope{0.001f, 0.012f, 0.01f}, Wave::Triangle);
    addTone(pcm, 0, 0.05f, 900, 0.3f, Envelope{0.001f, 0.02f, 0.01f});
    return pcm;
}

// A found object: two rising bell notes.
Pcm tofind() {
    Pcm pcm = silence(0.9f);
    addBell(pcm, 0.0f, 0.9f, noteHz(76), 0.5f);
    addBell(pcm, 0.12f, 0.78f, noteHz(83), 0.5f);
    normalise(pcm, 0.8f);
    return pcm;
}

// The hint: a quick sparkle of high notes.
Pcm hint() {
    Pcm pcm = silence(0.7f);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) addBell(pcm, 0.07f * float(i), 0.5f, noteHz(notes[i]), 0.4f);
    normalise(pcm, 0.7f);
    return pcm;
}

// The volume test tone of the options screen: a plain A.
Pcm testTone() {
    Pcm pcm = silence(0.5f);
    addTone(pcm, 0, 0.5f, 440, 0.7f, Envelope{0.01f, 0.0f, 0.08f});
    return pcm;
}

// A refused character in the name box: a low double buzz.
Pcm error() {
    Pcm pcm = silence(0.3f);
    addTone(pcm, 0.0f, 0.12f, 140, 0.5f, Envelope{0.002f, 0.0f, 0.02f}, Wave::Square);
    addTone(pcm, 0.16f, 0.12f, 120, 0.5f, Envelope{0.002f, 0.0f, 0.02f}, Wave::Square);
    return pcm;
}

// Menu music: a calm arpeggio over A minor, F, C and G with a soft bass, eight seconds that loop.
Pcm menuMusic() {
    const float bar = 2.0f;
    Pcm pcm = silence(4 * bar, 22050, 2);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int c = 0; c < 4; ++c) {
        float t0 = float(c) * bar;
        addTone(pcm, t0, bar, noteHz(chords[c][0] - 12), 0.35f, Envelope{0.05f, 1.2f, 0.1f}, Wave::Sine, 0.0f);
        for (int step = 0; step < 8; ++step) {
            int note = chords[c][step % 3] + (step >= 4 ? 12 : 0);
            addTone(pcm, t0 + 0.25f * float(step), 0.6f, noteHz(note + 12), 0.18f, Envelope{0.004f, 0.18f, 0.05f},
                    Wave::Triangle, step % 2 ? 0.5f : -0.5f);
        }
    }
    normalise(pcm, 0.7f);
    return pcm;
}

// After the search: slow harbour bells over a held chord.
Pcm harbourMusic() {
    Pcm pcm = silence(6.0f, 22050, 2);
    addTone(pcm, 0, 6.0f, noteHz(48), 0.25f, Envelope{0.8f, 0.0f, 1.0f}, Wave::Sine, -0.3f);
    addTone(pcm, 0, 6.0f, noteHz(55), 0.2f, Envelope{0.8f, 0.0f, 1.0f}, Wave::Sine, 0.3f);
    const int bells[] = {72, 76, 79, 76, 84, 79};
    for (int i = 0; i < 6; ++i) addBell(pcm, float(i), 1.2f, noteHz(bells[i]), 0.3f, i % 2 ? 0.6f : -0.6f);
    normalise(pcm, 0.7f);
    return pcm;
}

// The sea at night: two swells of surf, kept as a WAV track.
Pcm tide(Random& random) {
    Pcm pcm = silence(4.0f, 22050, 1);
    addSurf(pcm, 0.0f, 2.4f, 0.8f, 0.92f, random);
    addSurf(pcm, 1.8f, 2.2f, 0.7f, 0.95f, random);
    normalise(pcm, 0.6f);
    return pcm;
}

} // namespace

void writeSoundsAndMusic(Demo& demo) {
    // Each file gets its own stream serial, as independent encoder runs would.
    int serial = 0x51F0;
    auto ogg = [&](const std::string& path, const Pcm& pcm) {
        demo.check(writeOggVorbis(demo.data(path), pcm, 0.3f, serial++));
    };
    ogg("Sounds/click.ogg", click());
    ogg("Sounds/tofind.ogg", tofind());
    ogg("Sounds/hint.ogg", hint());
    ogg("Sounds/test.ogg", testTone());
    ogg("Sounds/error.ogg", error());
    ogg("Music/menu.ogg", menuMusic());
    ogg("Music/harbour.ogg", harbourMusic());
    Random random(17);
    demo.check(writeWav16(demo.data("Music/tide.wav"), tide(random)));
}
