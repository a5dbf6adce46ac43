// A scene's sounds after a scene opened from it has ended, heard at OpenAL Soft's wave-file output.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "content/OggWriter.h"
#include "content/Synth.h"
#include "engine/platform/Clock.h"
#include "game/scene/Adventure.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"
#include "support/WaveOutput.h"

using namespace qfcontent;
using namespace scenetest;

namespace {

// The tone frequency that the bell's sound file is built at, and that the check at the end of the
// test listens for in the output.
constexpr float kBellHz = 1000.0f;

// OpenAL Soft reads its configuration once, when the scene environment opens the device; the
// environment's constructor runs before that, while the tests are being registered.
class WaveFolder : public ::testing::Environment {
public:
    WaveFolder() { qftest::useWaveOutput(dir.path()); }
    qftest::TempDir dir;
};
// AddGlobalTestEnvironment takes ownership of the new environment and returns it as a base
// pointer; casting it back gives the test access to the temporary folder that the wave file lands
// in.
const auto* waveFolder = static_cast<WaveFolder*>(::testing::AddGlobalTestEnvironment(new WaveFolder));

TEST(NestedSceneSound, TheParentsPlayActionIsHeardAfterANestedSceneEnds) {
    ASSERT_TRUE(writeOggVorbis("Data/Sounds/bell.ogg", steadyTone(1.0f, kBellHz, 0.5f)));
    ArtFolder inner(1024, 768);
    // The inner scene's auto layer ends that scene at once, so one click on the hatch both opens
    // and closes it.
    inner.addLayer("auto.png", "<actions=auto start=now endscene>", 0, 0, solid(1, 1, 0));
    inner.addLayer("drum.png", "<object=drum play=door>", 20, 100, solid(60, 60, argb(255, 40, 40, 200)));
    writeFolder(inner, "data/nest/inner");
    ArtFolder outer(1024, 768);
    outer.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, argb(255, 90, 90, 90)));
    outer.addLayer("bell.png", "<object=bell no_def_snd play=bell,1,no>", 20, 100, solid(60, 60, argb(255, 200, 40, 40)));
    outer.addLayer("hatch.png", "<object=hatch ho=nest/inner,ui>", 90, 100, solid(60, 60, argb(255, 200, 40, 40)));
    writeFolder(outer, "data/nest/outer");

    RUV::Adventure scene;
    SceneDriver driver{scene};
    std::string text;
    {
        qftest::CaptureStdout out;
        driver.start("<RunAdventure=nest/outer>");
        // (120, 130) falls inside the hatch's 60x60 square at (90, 100), not inside the bell's
        // square at (20, 100).
        driver.click(120, 130);
        text = out.text();
    }
    // The destroy log line shows the inner scene was torn down before the bell is clicked; on
    // failure the captured text is printed.
    ASSERT_NE(text.find("[DESTROY] destroying group: data/nest/inner\n"), std::string::npos) << text;

    // Marks the output's position before the bell click, so the tone is searched only in what was
    // mixed after it.
    const uint64_t rung = qftest::waveMark(waveFolder->dir.path());
    {
        qftest::CaptureStdout quiet;
        // (50, 130) lies inside the bell's square, which spans x 20 to 80.
        driver.click(50, 130);
        Kest3::SleepMs(400);  // the mixer runs in real time
    }
    const uint64_t heard = qftest::waveMark(waveFolder->dir.path());
    {
        qftest::CaptureStdout quiet;
        scene.destroy();
    }

    qftest::WaveSamples wave;
    ASSERT_TRUE(qftest::readWaveOutput(waveFolder->dir.path(), wave));
    // The span between the two marks must pass 200 ms; the tone is measured from 100 ms after the
    // click up to the second mark, so a 400 ms span leaves a 300 ms window.
    const int64_t from = wave.frameAt(rung), to = wave.frameAt(heard);
    ASSERT_GT(to - from, wave.ms(200));
    EXPECT_GT(wave.tone(from + wave.ms(100), to - from - wave.ms(100), kBellHz), 0.01f) << "the bell reached the output";
}

} // namespace
