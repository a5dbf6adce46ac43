// Music and sound steps judged at what reaches the output: OpenAL Soft writes its mix into a WAV file
// while a real story plays on a real window.
#include "game/story/StoryRegistry.h"

#include "StoryEnvironment.h"
#include "StoryProbe.h"
#include "engine/audio/Sound.h"
#include "game/sound/SoundManager.h"
#include "content/OggWriter.h"
#include "content/Synth.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"
#include "support/WaveOutput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr float kMusicHz = 440.0f;
constexpr float kBeepHz = 1000.0f;
constexpr float kBeepSeconds = 0.6f;

void writeTone(const std::filesystem::path& path, float frequency, float seconds) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(qfcontent::writeOggVorbis(path, qfcontent::steadyTone(seconds, frequency, 0.5f), 0.5f));
}

class WaveEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        writeTone(storytest::DataRoot() / "Data/Music/theme.ogg", kMusicHz, 2.0f);
        // "RunSound" names its file under the data folder: tag "data/beep", Data/Sounds/data/beep.ogg.
        writeTone(storytest::DataRoot() / "Data/Sounds/data/beep.ogg", kBeepHz, kBeepSeconds);
        qftest::useWaveOutput(storytest::DataRoot());
        ASSERT_TRUE(Kest3::SoundInit());
        qftest::CaptureStdout quiet;
        RUV::SoundManager::Instance().reset();
        RUV::SoundManager::Instance().setMusicMaster(1.0f);
        RUV::SoundManager::Instance().setSoundMaster(1.0f);
    }
};

const bool installed = (storytest::InstallStoryEnvironment(),
                        ::testing::AddGlobalTestEnvironment(new WaveEnvironment), true);

// The output stretch one story run produced.
struct Stretch {
    int64_t from = 0;
    int64_t to = 0;
};

// Longest run of 20 ms windows in which `frequency` stands out.
int64_t longestToneMs(const qftest::WaveSamples& wave, Stretch s, float frequency, float threshold) {
    const int64_t window = wave.ms(20);
    int64_t longest = 0, current = 0;
    for (int64_t at = s.from; at + window <= s.to; at += window) {
        current = wave.tone(at, window, frequency) > threshold ? current + 20 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}

TEST(SoundSteps, MusicUnderTheStoryAndASoundPlayedToItsEnd) {
    RUV::StoryRegistry registry;
    registry.registerCommands();
    storytest::RecordingLoading loading;
    qftest::TempDir dir;
    const std::string full = dir.write("full.txt",
                                       "<RunMusic=theme.ogg Instant>\n"
                                       "<RunImage=Images/pic.png Time=300>\n"
                                       "<RunSound=beep Instant>\n"
                                       "<RunImage=Images/pic.png Time=100>\n"
                                       "<StopMusic>\n"
                                       "<RunImage=Images/pic.png Time=600>\n");
    const std::string half = dir.write("half.txt",
                                       "<RunMusic=theme.ogg Volume=50>\n"
                                       "<RunImage=Images/pic.png Time=600>\n");
    Stretch first, second;
    {
        qftest::CaptureStdout quiet;
        first.from = static_cast<int64_t>(qftest::waveMark(storytest::DataRoot()));
        registry.run(full, false, loading, loading);
        first.to = static_cast<int64_t>(qftest::waveMark(storytest::DataRoot()));
        second.from = first.to;
        registry.run(half, false, loading, loading);
        second.to = static_cast<int64_t>(qftest::waveMark(storytest::DataRoot()));
        registry.clear();
        RUV::SoundManager::Instance().unregisterAll();
    }
    Kest3::SoundShutdown();
    qftest::WaveSamples wave;
    ASSERT_TRUE(qftest::readWaveOutput(storytest::DataRoot(), wave));
    first = {wave.frameAt(static_cast<uint64_t>(first.from)), wave.frameAt(static_cast<uint64_t>(first.to))};
    second = {wave.frameAt(static_cast<uint64_t>(second.from)), wave.frameAt(static_cast<uint64_t>(second.to))};
    ASSERT_GT(first.to - first.from, wave.ms(2000));

    // The music from the first step on, at full volume.
    const float music = wave.rms(first.from + wave.ms(150), wave.ms(300));
    EXPECT_GT(music, 0.2f) << "the music reached the output";
    EXPECT_GT(wave.tone(first.from + wave.ms(150), wave.ms(300), kMusicHz), 0.01f);
    // The sound played whole: its tone lasts its full length (less the edges of the 20 ms windows).
    EXPECT_GE(longestToneMs(wave, first, kBeepHz, 0.005f), static_cast<int64_t>(kBeepSeconds * 1000) - 60);
    // StopMusic faded the music out during the last picture: the end of the run is silent.
    EXPECT_LT(wave.rms(first.to - wave.ms(250), wave.ms(200)), 0.02f);

    // "Volume=50" halves the amplitude once the switch has started the track.
    const float halved = wave.rms(second.from + wave.ms(300), wave.ms(300)) / music;
    EXPECT_GT(halved, 0.4f);
    EXPECT_LT(halved, 0.6f);
}

} // namespace
