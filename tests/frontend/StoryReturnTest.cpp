// Coming back to the menus from a story: the story's time is not caught up as menu updates, what was
// typed during it does not reach the menus, and the menu music, stopped for the story, plays again
// (heard at OpenAL Soft's wave-file output).
#include "FrontEndFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "content/OggWriter.h"
#include "content/Synth.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "support/DrivenInput.h"
#include "support/RenderSession.h"
#include "support/WaveOutput.h"

namespace fetest {
namespace {

constexpr float kMusicHz = 523;

// OpenAL Soft reads its configuration once per process, when the device opens.
qftest::TempDir* output = nullptr;

class WaveEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        output = new qftest::TempDir();
        qftest::useWaveOutput(output->path());
    }
    void TearDown() override { delete output; }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new WaveEnvironment);

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class StoryReturn : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(qftest::startRender());
        ASSERT_TRUE(Kest3::SoundInit());
        Kest3::SetMusicVolume(1.0f);
        ASSERT_TRUE(qfcontent::writeOggVorbis(dir.path() / RUV::kMenuMusic, qfcontent::steadyTone(1.0f, kMusicHz, 0.5f)));
        Kest3::ResetInputForTesting();
        qftest::startFakeClock(1000);
    }
    void TearDown() override {
        qftest::stopFakeClock();
        Kest3::ResetInputForTesting();
    }
    // The loudest the menu music is heard between two marks, in 40 ms windows.
    static float music(const qftest::WaveSamples& wave, uint64_t from, uint64_t to) {
        float best = 0;
        for (int64_t at = wave.frameAt(from); at + wave.ms(40) <= wave.frameAt(to); at += wave.ms(10))
            best = std::max(best, wave.tone(at, wave.ms(40), kMusicHz));
        return best;
    }
};

TEST_F(StoryReturn, TheMenusComeBackWithoutTheStorysTimeOrTypingAndWithTheirMusic) {
    makeProfile(0, "Ola", 0);
    makeFrontEnd();
    frontEnd->prepareLoop();
    // A focused text box on the menu takes every character typed before its update.
    std::u16string typed;
    screens.onUpdate = [&typed] {
        while (const uint32_t c = Kest3::PopChar()) typed += char16_t(c);
    };
    Kest3::PlayMusic(RUV::kMenuMusic, true);  // as the front end's start-up does
    const uint64_t menuMark = qftest::waveMark(output->path());
    sleepMs(500);

    uint64_t storyMark = 0, storyEndMark = 0;
    story = [&] {
        storyMark = qftest::waveMark(output->path());
        qftest::advanceClock(10 * 60 * 1000);  // ten minutes of play
        for (char16_t c : std::u16string(u"abc")) qftest::typeCharacter(c);
        sleepMs(500);
        storyEndMark = qftest::waveMark(output->path());
    };
    click("start/game");
    ASSERT_EQ(launches.size(), 1u);
    const uint64_t backMark = qftest::waveMark(output->path());

    // The first pass of the main loop after the story runs no update for the story's ten minutes;
    // from then on the menus keep time from the return.
    int before = screens.managerUpdates;
    frontEnd->runOnce();
    EXPECT_LE(screens.managerUpdates - before, 1) << "updates run to catch up the story's time";
    qftest::advanceClock(100);  // six ticks
    before = screens.managerUpdates;
    frontEnd->runOnce();
    EXPECT_NEAR(screens.managerUpdates - before, 6, 1);

    EXPECT_EQ(typed, u"") << "characters typed during the story reached the menu";
    qftest::typeCharacter(u'z');
    qftest::advanceClock(17);
    frontEnd->runOnce();
    EXPECT_EQ(typed, u"z") << "typing on the menu itself still arrives";

    sleepMs(600);
    const uint64_t endMark = qftest::waveMark(output->path());
    Kest3::StopMusic();
    Kest3::SoundShutdown();
    qftest::WaveSamples wave;
    ASSERT_TRUE(qftest::readWaveOutput(output->path(), wave));
    const float menu = music(wave, menuMark, storyMark);
    ASSERT_GT(menu, 0.0f) << "the menu music before the story";
    EXPECT_LT(music(wave, storyMark + (storyEndMark - storyMark) / 3, storyEndMark), menu * 0.1f)
        << "the menu music is stopped for the story";
    EXPECT_GT(music(wave, backMark, endMark), menu * 0.5f) << "the menu music plays again after the story";
}

} // namespace
} // namespace fetest
