// What the menus' sounds put out, measured at OpenAL Soft's wave-file output: one click per press of a
// menu button at the sound volume, one error sound for a refused character, and the volume sliders'
// test sound at the level the slider asks for.
#include "FrontEndFixture.h"

#include <chrono>
#include <thread>

#include "content/OggWriter.h"
#include "content/Synth.h"
#include "engine/audio/Sound.h"
#include "support/WaveOutput.h"

namespace fetest {
namespace {

constexpr float kErrorHz = 1000, kTestHz = 660, kClickHz = 880;

// OpenAL Soft reads its configuration once per process, so one folder serves every case.
qftest::TempDir* sounds = nullptr;

class WaveEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        sounds = new qftest::TempDir();
        qfcontent::writeOggVorbis(sounds->path() / "error.ogg", qfcontent::steadyTone(0.08f, kErrorHz, 0.5f));
        qfcontent::writeOggVorbis(sounds->path() / "test.ogg", qfcontent::steadyTone(0.3f, kTestHz, 0.5f));
        qfcontent::writeOggVorbis(sounds->path() / "click.ogg", qfcontent::steadyTone(0.08f, kClickHz, 0.5f));
        qftest::useWaveOutput(sounds->path());
    }
    void TearDown() override { delete sounds; }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new WaveEnvironment);

class MenuSounds : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Kest3::SoundInit());
        Kest3::SetEffectsVolume(1.0f);
        media.error = load("error.ogg");
        media.test = load("test.ogg");
        media.click = load("click.ogg");
    }
    static std::unique_ptr<Kest3::Sound> load(const std::string& name) {
        auto sound = std::make_unique<Kest3::Sound>();
        EXPECT_TRUE(sound->LoadSample((sounds->path() / name).string()));
        while (!sound->IsReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return sound;
    }
    // Lets the last sound play out, closes the device (which finishes the file) and reads it.
    qftest::WaveSamples finish() {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        media.error.reset();
        media.test.reset();
        media.click.reset();
        Kest3::SoundShutdown();
        qftest::WaveSamples wave;
        EXPECT_TRUE(qftest::readWaveOutput(sounds->path(), wave));
        return wave;
    }
    // Separate bursts of a tone after `from`, in 10 ms windows.
    static int bursts(const qftest::WaveSamples& wave, int64_t from, float frequency) {
        int count = 0;
        bool on = false;
        const int64_t window = wave.ms(10);
        for (int64_t at = from; at + window <= int64_t(wave.left.size()); at += window) {
            bool now = wave.tone(at, window, frequency) > 0.001f;
            if (now && !on) ++count;
            on = now;
        }
        return count;
    }
};

// A button held down over many updates clicks once, at the sound volume; pressed again, it clicks again.
TEST_F(MenuSounds, APressedMenuButtonClicksOnceAtTheSoundVolume) {
    const auto sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    // The same sound at full volume first, as the measure of what 1.0 sounds like.
    const uint64_t fullMark = qftest::waveMark(sounds->path());
    media.click->PlayEffect(1.0f, false, 1.0f, 0);
    sleepMs(300);
    RUV::Profiles().options.soundVolume = 0.5f;
    const uint64_t heldMark = qftest::waveMark(sounds->path());
    screens["start/options"].down = true;
    for (int i = 0; i < 12; ++i) {  // held for a quarter of a second, well past the click's length
        updates(1);
        sleepMs(20);
    }
    screens["start/options"].down = false;
    updates(1);
    sleepMs(150);
    const uint64_t againMark = qftest::waveMark(sounds->path());
    screens["start/options"].down = true;
    updates(1);
    screens["start/options"].down = false;
    updates(1);
    qftest::WaveSamples wave = finish();

    EXPECT_EQ(bursts(wave, wave.frameAt(heldMark), kClickHz), 2) << "one click for the long press, one for the next";
    EXPECT_EQ(bursts(wave, wave.frameAt(againMark), kClickHz), 1);
    const auto loudest = [&](uint64_t from, uint64_t to) {
        float best = 0;
        for (int64_t at = wave.frameAt(from); at + wave.ms(40) <= wave.frameAt(to); at += wave.ms(5))
            best = std::max(best, wave.tone(at, wave.ms(40), kClickHz));
        return best;
    };
    const float full = loudest(fullMark, heldMark), held = loudest(heldMark, againMark);
    ASSERT_GT(full, 0.0f);
    EXPECT_NEAR(held / full, 0.5f, 0.05f) << "the click plays at the sound volume";
}

TEST_F(MenuSounds, ARefusedCharacterPlaysTheErrorSoundOnce) {
    screens["select_profile/p1"].down = true;
    updates(1);
    uint64_t mark = qftest::waveMark(sounds->path());
    for (const char16_t* text : {u"a", u"ab", u"ab!", u"ab"}) {
        screens["new_profile/qwerty"].text = text;
        updates(1);
    }
    ASSERT_EQ(screens["new_profile/qwerty"].text, u"ab");
    qftest::WaveSamples wave = finish();
    EXPECT_EQ(bursts(wave, wave.frameAt(mark), kErrorHz), 1);
}

TEST_F(MenuSounds, TheMusicSliderPlaysTheTestSoundAtFourFifthsOfItsValue) {
    // The same sound at full volume first, as the measure of what 1.0 sounds like.
    uint64_t fullMark = qftest::waveMark(sounds->path());
    media.test->PlayEffect(1.0f, false, 1.0f, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    uint64_t sliderMark = qftest::waveMark(sounds->path());
    Kest3::SetEffectsVolume(0.3f);  // the stored sound volume must not scale the test
    RUV::Profiles().options.soundVolume = 0.3f;
    screens["options/music"].slider = 0.5f;
    click("options/music");
    qftest::WaveSamples wave = finish();

    auto loudest = [&](uint64_t mark) {
        float best = 0;
        for (int64_t at = wave.frameAt(mark); at < wave.frameAt(mark) + wave.ms(450); at += wave.ms(10))
            best = std::max(best, wave.tone(at, wave.ms(40), kTestHz));
        return best;
    };
    float full = loudest(fullMark), slider = loudest(sliderMark);
    ASSERT_GT(full, 0.0f);
    // The measure grows with the gain: 0.5 on the slider is 0.4 of the full sound.
    EXPECT_NEAR(slider / full, 0.4f, 0.04f);
    EXPECT_FLOAT_EQ(Kest3::GetEffectsVolume(), 0.3f) << "the stored volume is put back";
}

} // namespace
} // namespace fetest
