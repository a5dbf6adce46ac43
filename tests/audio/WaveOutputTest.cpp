// What reaches the output: OpenAL Soft's wave-file writer records the mix in real time, configured by
// each case through ALSOFT_CONF in a fresh process. The bodies run there; the checks run here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "AudioFixtures.h"
#include "engine/audio/Sound.h"
#include "engine/audio/StreamQueue.h"
#include "engine/platform/Exit.h"
#include "support/TempDir.h"
#include "support/WaveOutput.h"

using namespace audiotest;
using namespace Kest3;

namespace {

constexpr float kSilence = 0.002f;

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string workDir() {
    return std::getenv("AUDIO_WORK_DIR") ? std::getenv("AUDIO_WORK_DIR") : ".";
}

std::string toneWav(double hz, double seconds) {
    std::string data;
    for (float v : sine(hz, seconds, 1, 44100, 0.8f))
        data += le16(uint16_t(int16_t(v * 32767)));
    return makeWav(1, 44100, 16, data);
}

// Runs `body` writing its mix to <dir>/out.wav and returns what was written.
qftest::WaveSamples record(const qftest::TempDir& dir, const char* body) {
    const std::string conf = qftest::writeWaveOutputConfig(dir.path()).string();
    qftest::ChildResult child =
        runFreshProcess(body, {"ALSOFT_CONF=" + conf, "ALSOFT_DRIVERS=wave", "AUDIO_WORK_DIR=" + dir.str()});
    EXPECT_TRUE(child.exited) << child.output;
    EXPECT_EQ(child.status, 0) << child.output;
    qftest::WaveSamples out;
    EXPECT_TRUE(qftest::readWaveOutput(dir.path(), out));
    return out;
}

} // namespace

AUDIO_CHILD_BODY(playFullThenHalfVolume) {
    if (!SoundInit())
        return 2;
    Sound sound;
    qftest::TempDir dir;
    if (!sound.LoadSample(dir.write("tone.wav", toneWav(440, 0.25))) || !sound.IsReady())
        return 3;
    sleepMs(100);
    sound.Play(VolumePair(1.0f, 1.0f), false, 1.0f, 100);
    sleepMs(450);
    sound.Play(VolumePair(0.5f, 0.5f), false, 1.0f, 100);
    sleepMs(450);
    SoundShutdown();
    return 0;
}

TEST(WaveOutput, APlayedSoundReachesTheOutputAndHalfVolumeHalvesIt) {
    qftest::TempDir dir;
    qftest::WaveSamples out = record(dir, "playFullThenHalfVolume");
    EXPECT_GE(out.rate, 22050);  // the context keeps the device's own mixing rate
    auto bursts = findBursts(out.left, 0.01f, 200);
    ASSERT_EQ(bursts.size(), 2u);
    const double seconds0 = double(bursts[0].end - bursts[0].begin) / out.rate;
    EXPECT_NEAR(seconds0, 0.25, 0.02);
    EXPECT_NEAR(estimateFrequency(out.left, bursts[0].begin, bursts[0].end, out.rate), 440, 10);
    EXPECT_NEAR(bursts[1].peak / bursts[0].peak, 0.5, 0.03);
}

AUDIO_CHILD_BODY(loopThenStop) {
    if (!SoundInit())
        return 2;
    Sound sound;
    qftest::TempDir dir;
    // 0.1 s of a whole number of periods, so the loop seam is continuous.
    if (!sound.LoadSample(dir.write("tone.wav", toneWav(500, 0.1))) || !sound.IsReady())
        return 3;
    VoiceHandle h = sound.Play(VolumePair(1, 1), true, 1.0f, 100);
    sleepMs(800);
    SetVoiceState(h, VoiceStop);
    sleepMs(400);
    SoundShutdown();
    return 0;
}

TEST(WaveOutput, ALoopingVoiceKeepsSoundingAndAStoppedVoiceFallsSilent) {
    qftest::TempDir dir;
    qftest::WaveSamples out = record(dir, "loopThenStop");
    auto bursts = findBursts(out.left, 0.01f, 200);
    ASSERT_EQ(bursts.size(), 1u);
    const Burst& b = bursts[0];
    EXPECT_GT(double(b.end - b.begin) / out.rate, 0.7);  // seven loops and more
    EXPECT_LT(longestSilence(out.left, b.begin, b.end, kSilence), 40u);
    // After the stop: silence up to the end of the recording (about 0.4 s).
    EXPECT_GT(double(out.left.size() - b.end) / out.rate, 0.25);
    EXPECT_LT(std::fabs(*std::max_element(out.left.begin() + long(b.end), out.left.end())), 0.01f);
}

AUDIO_CHILD_BODY(streamWholeFile) {
    if (!SoundInit())
        return 2;
    const std::string dir = workDir();
    PlayMusic(dir + "/music.ogg", false);
    sleepMs(2500);
    PlayMusic(dir + "/loop.ogg", true);
    sleepMs(1400);
    StopMusic();
    sleepMs(200);
    SoundShutdown();
    return StreamQueue::Live() == 0 ? 0 : 4;
}

TEST(WaveOutput, StreamsPlayWholeFilesWithoutGapsAndLoopSeamlessly) {
    qftest::TempDir dir;
    // 2.2 s of stereo music, then a 0.3 s looping track (a whole number of periods).
    dir.write("music.ogg", encodeOgg(sine(440, 2.2, 2, 44100), 2, 44100));
    dir.write("loop.ogg", encodeOgg(sine(300, 0.3, 1, 22050), 1, 22050));
    qftest::WaveSamples out = record(dir, "streamWholeFile");
    auto bursts = findBursts(out.left, 0.01f, 300);
    ASSERT_EQ(bursts.size(), 2u);
    const Burst& music = bursts[0];
    EXPECT_NEAR(double(music.end - music.begin) / out.rate, 2.2, 0.05);
    EXPECT_LT(longestSilence(out.left, music.begin, music.end, kSilence), 30u);
    EXPECT_NEAR(estimateFrequency(out.left, music.begin, music.end, out.rate), 440, 5);
    const Burst& loop = bursts[1];
    EXPECT_GT(double(loop.end - loop.begin) / out.rate, 1.2);  // four times through the file
    EXPECT_LT(longestSilence(out.left, loop.begin, loop.end, kSilence), 30u);
    EXPECT_NEAR(estimateFrequency(out.left, loop.begin, loop.end, out.rate), 300, 5);
}

AUDIO_CHILD_BODY(playModule) {
    if (!SoundInit())
        return 2;
    PlayMusic(workDir() + "/song.xm", true);
    sleepMs(900);
    StopMusic();
    sleepMs(200);
    SoundShutdown();
    return 0;
}

TEST(WaveOutput, AModuleSoundsItsNotesSpeedTimesTheTickPeriodApart) {
    qftest::TempDir dir;
    // One note every two rows at speed 3 and 125 BPM: onsets 2 x 3 x 20 ms = 120 ms apart; a key off
    // (no volume envelope: the note ends at once) on the row between keeps the notes apart.
    XmSong song;
    song.channels = 2;
    song.tempo = 3;
    song.patternRows = {8};
    std::vector<XmNoteDesc> rows(16);
    for (int r = 0; r < 8; r += 2) {
        rows[size_t(r * 2)] = XmNoteDesc{49, 1};
        rows[size_t((r + 1) * 2)] = XmNoteDesc{97};
    }
    song.patterns = {rows};
    XmInstrumentDesc instrument;
    instrument.samples = {squareSample(256, 120)};
    song.instruments = {instrument};
    dir.write("song.xm", makeXm(song));
    qftest::WaveSamples out = record(dir, "playModule");
    auto bursts = findBursts(out.left, 0.02f, 100);
    ASSERT_GE(bursts.size(), 5u);
    // The mixer applies changes once per update (about 17 ms), and on a busy machine the timer thread
    // and the writer both wake late, so single onsets wobble; the typical and the average spacing
    // still tell speed 3 (120 ms) from speed 2 or 4 (80 or 160 ms).
    std::vector<double> gaps;
    for (size_t i = 1; i < bursts.size(); ++i)
        gaps.push_back(double(bursts[i].begin - bursts[i - 1].begin) / out.rate);
    std::sort(gaps.begin(), gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 0.120, 0.025);
    const double mean = double(bursts.back().begin - bursts.front().begin) / out.rate / double(bursts.size() - 1);
    EXPECT_NEAR(mean, 0.120, 0.015);
    // A square of period 32 at C-4 (8363 Hz) sounds at about 261 Hz.
    EXPECT_NEAR(estimateFrequency(out.left, bursts[1].begin, bursts[1].end, out.rate), 261, 30);
}

AUDIO_CHILD_BODY(playThenExitProcess) {
    if (!SoundInit())
        return 2;
    Sound sound;
    qftest::TempDir dir;
    if (!sound.LoadSample(dir.write("tone.wav", toneWav(440, 0.2))) || !sound.IsReady())
        return 3;
    sound.Play(VolumePair(1, 1), true, 1.0f, 100);
    sleepMs(300);
    // Ending the process the game's way closes the device from the exit hook, with the voice still
    // playing and the sweeper running.
    ExitProcess(0);
}

TEST(WaveOutput, EndingTheProcessFinishesTheOutputFile) {
    qftest::TempDir dir;
    qftest::WaveSamples out = record(dir, "playThenExitProcess");
    EXPECT_FALSE(findBursts(out.left, 0.01f, 200).empty());
    const std::string bytes = qftest::readFile(dir.str() + "/out.wav");
    ASSERT_GT(bytes.size(), 68u);
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The writer leaves its sizes at 0xFFFFFFFF until the device is closed.
    EXPECT_EQ(u32(4), uint32_t(bytes.size() - 8));
    EXPECT_EQ(u32(64), uint32_t(bytes.size() - 68));
}
