// What the sound manager's fades, master volume and music switches do to the sound that comes out:
// OpenAL Soft writes its mix to a WAV file, which is measured afterwards.
#include "game/sound/SoundManager.h"

#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "SoundFixtures.h"
#include "support/WaveOutput.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using RUV::SoundManager;

// OpenAL Soft reads its configuration once per process, so one folder serves every case.
qftest::TempDir* folder = nullptr;

class WaveEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder = new qftest::TempDir();
        shelltest::writeSoundFixtures(folder->path());
        qftest::useWaveOutput(folder->path());
    }
    void TearDown() override { delete folder; }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new WaveEnvironment);

class SoundOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Kest3::SoundInit());
        qftest::CaptureStdout quiet;
        manager.reset();
        manager.setSoundMaster(1.0f);
        manager.setMusicMaster(1.0f);
        manager.registerSound("tone", "Adventure");
    }
    void TearDown() override {
        qftest::CaptureStdout quiet;
        manager.unregisterAll();
        Kest3::SetClockSourceForTesting(nullptr);
    }

    // Closes the device, which finishes the file, and reads it.
    qftest::WaveSamples finish() {
        {
            qftest::CaptureStdout quiet;
            manager.stopMusic(false);
            manager.unregisterAll();
        }
        Kest3::SoundShutdown();
        qftest::WaveSamples wave;
        EXPECT_TRUE(qftest::readWaveOutput(folder->path(), wave));
        return wave;
    }

    uint64_t mark() { return qftest::waveMark(folder->path()); }

    // Frame updates for `ms` of real time, every 5 ms.
    void runFrames(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            manager.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    qftest::ScopedWorkingDir cwd{folder->path()};
    SoundManager& manager = SoundManager::Instance();
};

TEST_F(SoundOutput, FadesAndSoundMaster) {
    // The manager's console lines are kept out of the way while playing; failures must still show.
    std::optional<qftest::CaptureStdout> quiet;
    quiet.emplace();
    runFrames(100);
    const uint64_t fadeInAt = mark();
    Kest3::VoiceHandle voice = manager.play("tone", 1.0f, true, true);
    ASSERT_NE(voice, Kest3::NoVoice);
    runFrames(500);
    const uint64_t fadeOutAt = mark();
    manager.stop(voice, true);
    runFrames(500);
    EXPECT_EQ(manager.playingCount(), 1u);  // silent, and still listed
    manager.stop(voice, false);

    // Without any frame update, a sound starts at sound master x its volume, the master counted once.
    struct Level {
        float master, volume;
        uint64_t at = 0;
    } levels[] = {{0.5f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.25f}};
    for (Level& level : levels) {
        manager.setSoundMaster(level.master);
        level.at = mark();
        Kest3::VoiceHandle steady = manager.play("tone", level.volume, true, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        manager.stop(steady, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // Stopping everything fades from the level the sound plays at, not from master x that level.
    manager.setSoundMaster(0.5f);
    manager.play("tone", 1.0f, true, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const uint64_t stopAllAt = mark();
    manager.stopAllWithFade();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    quiet.reset();

    qftest::WaveSamples wave = finish();
    ASSERT_GT(wave.rate, 0);
    const int64_t in = wave.frameAt(fadeInAt), out = wave.frameAt(fadeOutAt);
    const float full = wave.rms(in + wave.ms(320), wave.ms(150));
    ASSERT_GT(full, 0.05f) << "the tone never reached the output";
    // Rising over 250 ms: quiet at first, about halfway in the middle, full after.
    EXPECT_LT(wave.rms(in, wave.ms(40)), 0.35f * full);
    const float middle = wave.rms(in + wave.ms(100), wave.ms(50)) / full;
    EXPECT_GT(middle, 0.25f);
    EXPECT_LT(middle, 0.85f);
    // Falling over 250 ms after the stop with fade, then silent.
    EXPECT_GT(wave.rms(out, wave.ms(30)), 0.7f * full);
    EXPECT_LT(wave.rms(out + wave.ms(320), wave.ms(150)), 0.02f * full);
    for (const Level& level : levels) {
        const float want = level.master * level.volume;
        const float heard = wave.rms(wave.frameAt(level.at) + wave.ms(100), wave.ms(200)) / full;
        EXPECT_NEAR(heard, want, 0.1f * want) << "master " << level.master << ", volume " << level.volume;
    }
    const int64_t stopAll = wave.frameAt(stopAllAt);
    const float fadeStart = wave.rms(stopAll + wave.ms(10), wave.ms(40)) / full;
    EXPECT_GT(fadeStart, 0.4f);
    EXPECT_LT(fadeStart, 0.55f);
    EXPECT_LT(wave.rms(stopAll + wave.ms(650), wave.ms(100)), 0.02f * full);
}

// Which of the three music tracks (440, 660, 880 Hz) dominates a stretch of the output.
int dominantTrack(const qftest::WaveSamples& wave, int64_t from, int64_t frames) {
    const float levels[3] = {wave.tone(from, frames, 440), wave.tone(from, frames, 660), wave.tone(from, frames, 880)};
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        if (levels[i] > levels[best]) best = i;
    }
    return levels[best] > 0.01f ? best : -1;
}

TEST_F(SoundOutput, MusicSwitchStartsTheLastRequestAfterTheDelay) {
    qftest::CaptureStdout quiet;
    // The game clock is driven by hand so the 2.5 s delay passes at once; sound still plays in real time.
    static std::atomic<uint64_t> fakeNs{1'000'000'000};
    Kest3::SetClockSourceForTesting([] { return fakeNs.load(); });
    auto advanceMs = [](int ms) { fakeNs += uint64_t(ms) * 1'000'000; };
    auto frames = [&](int realMs) { runFrames(realMs); };

    manager.playMusic("Data/Music/a.ogg", 1.0f, true);
    frames(300);
    const uint64_t firstRequest = mark();
    manager.playMusic("Data/Music/b.ogg", 1.0f, true);
    advanceMs(1000);
    frames(200);
    manager.playMusic("Data/Music/c.ogg", 1.0f, true);
    advanceMs(2400);  // 3.4 s after the first request, 2.4 s after the second
    frames(300);
    const uint64_t beforeSwitch = mark();
    advanceMs(101);
    frames(50);
    const uint64_t afterSwitch = mark();
    frames(500);

    qftest::WaveSamples wave = finish();
    const int64_t a = wave.frameAt(firstRequest), b = wave.frameAt(beforeSwitch), c = wave.frameAt(afterSwitch);
    EXPECT_EQ(dominantTrack(wave, a - wave.ms(200), wave.ms(150)), 0);
    EXPECT_EQ(dominantTrack(wave, a + wave.ms(100), wave.ms(300)), 0) << "the first track keeps playing";
    EXPECT_EQ(dominantTrack(wave, b - wave.ms(200), wave.ms(150)), 0);
    EXPECT_EQ(dominantTrack(wave, c + wave.ms(250), wave.ms(200)), 2) << "the last requested track follows";
    for (int64_t at = a; at + wave.ms(100) < static_cast<int64_t>(wave.left.size()); at += wave.ms(100)) {
        EXPECT_NE(dominantTrack(wave, at, wave.ms(100)), 1) << "the replaced request never plays";
    }
}

} // namespace
