// A button's click sounds reach the output: OpenAL Soft writes its mix to a WAV file, in which the
// pressed sound's tone follows the press and the released sound's tone follows the release.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GuiHarness.h"
#include "content/Synth.h"
#include "content/WavWriter.h"
#include "engine/audio/Sound.h"
#include "gui/ScreenManager.h"
#include "support/TempDir.h"
#include "support/WaveOutput.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// The three sounds use distinct frequencies, so each one's level can be measured on its own in the
// single mixed output.
constexpr float kPressedTone = 600, kReleasedTone = 1500, kOwnTone = 1000;

// OpenAL Soft reads its configuration once per process, so one folder serves the whole run.
qftest::TempDir* folder = nullptr;

class WaveEnvironment : public ::testing::Environment {
public:
    // This runs once before any test, so the wave output is configured before SoundInit opens the
    // device.
    void SetUp() override {
        folder = new qftest::TempDir();
        qftest::useWaveOutput(folder->path());
    }
    void TearDown() override { delete folder; }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new WaveEnvironment);

// Writes 0.3 s of 16-bit sound that carries the tone at amplitude 0.6 throughout. A 5 ms attack
// and a 10 ms release keep its start and end from adding energy at other frequencies.
bool writeTone(const std::filesystem::path& path, float frequency) {
    qfcontent::Pcm pcm = qfcontent::silence(0.3f);
    qfcontent::addTone(pcm, 0, 0.3f, frequency, 0.6f, qfcontent::Envelope{.attack = 0.005f, .halfLife = 0, .release = 0.01f});
    return qfcontent::writeWav16(path, pcm);
}

// Frames for `ms` of real time: the mixer plays in real time while the screen updates.
void runFor(ScreenManager& manager, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        guitest::frame(manager);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(ButtonSounds, PressAndReleasePlayTheirSoundsTheControlsOwnBeforeTheScreens) {
    ASSERT_TRUE(guitest::startWindow());
    ASSERT_TRUE(Kest3::SoundInit());
    const std::filesystem::path dir = folder->path();
    ASSERT_TRUE(writeTone(dir / "press.wav", kPressedTone));
    ASSERT_TRUE(writeTone(dir / "release.wav", kReleasedTone));
    ASSERT_TRUE(writeTone(dir / "own.wav", kOwnTone));
    ArtFolder f(1024, 768);
    // Screen-level sounds apply to every button. The button named plain (100..200 by 100..150) has
    // no sound of its own, while own (300..400) overrides only the pressed sound.
    guitest::addSettings(f, "screen.png", "<screen sound_pressed=press.wav sound_released=release.wav>");
    f.beginGroup("<button name=plain>");
    f.addLayer("plain.png", "<normal>", 100, 100, solid(100, 50, 0xFFC02020));
    f.endGroup();
    f.beginGroup("<button name=own sound_pressed=own.wav>");
    f.addLayer("own.png", "<normal>", 300, 100, solid(100, 50, 0xFFC02020));
    f.endGroup();
    ASSERT_TRUE(f.write(dir / "sounds"));

    // The sound names in the settings have no folder, and the screen is opened as "sounds", so
    // both are found relative to this working directory.
    qftest::ScopedWorkingDir cwd(dir);
    uint64_t pressAt = 0, releaseAt = 0, ownAt = 0;
    {
        // The manager is destroyed at the end of this block, before SoundShutdown closes the
        // device and finishes the file.
        ScreenManager manager;
        manager.goTo("sounds", true);
        runFor(manager, 100);
        // Each mark is taken just before its event, so the frames after it hold that event's
        // sound.
        pressAt = qftest::waveMark(dir);
        guitest::pointerDown(150, 125);
        runFor(manager, 250);
        releaseAt = qftest::waveMark(dir);
        guitest::pointerUp(150, 125);
        runFor(manager, 350);
        ownAt = qftest::waveMark(dir);
        guitest::click(manager, 350, 125);
        runFor(manager, 350);
    }
    Kest3::SoundShutdown();

    qftest::WaveSamples wave;
    ASSERT_TRUE(qftest::readWaveOutput(dir, wave));
    ASSERT_GT(wave.rate, 0);
    const int64_t pressed = wave.frameAt(pressAt), released = wave.frameAt(releaseAt), own = wave.frameAt(ownAt);
    const int64_t window = wave.ms(150);
    // The baseline is the pressed tone in the first 80 ms of output, before anything was pressed.
    const float before = wave.tone(wave.frameAt(0), wave.ms(80), kPressedTone);
    const float onPress = wave.tone(pressed, window, kPressedTone);
    // Adding 0.001 means a silent baseline still requires a clearly measurable tone after the
    // press.
    EXPECT_GT(onPress, 10 * before + 0.001f) << "the screen's pressed sound follows the press";
    EXPECT_LT(wave.tone(pressed, window, kReleasedTone), 0.2f * onPress) << "nothing is released yet";
    EXPECT_GT(wave.tone(released, wave.ms(250), kReleasedTone), 0.5f * onPress) << "the released sound follows";
    EXPECT_GT(wave.tone(own, wave.ms(250), kOwnTone), 0.5f * onPress) << "a button's own pressed sound";
    // In the first 60 ms after pressing own, the screen's pressed tone must stay quiet, because
    // the button's own sound replaces it.
    EXPECT_LT(wave.tone(own, wave.ms(60), kPressedTone), 0.2f * onPress) << "instead of the screen's";
}

} // namespace
