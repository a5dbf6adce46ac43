// Streams on their refill threads and the voice sweeper, on OpenAL Soft's null backend (sources
// advance in real time with no output).
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "AudioFixtures.h"
#include "engine/audio/ChannelTable.h"
#include "engine/audio/Sound.h"
#include "engine/audio/StreamQueue.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

using namespace audiotest;
using namespace Kest3;

namespace {

// SetUp silences the init messages; TearDown checks that shutdown released every stream queue.
class Streaming : public ::testing::Test {
protected:
    void SetUp() override {
        qftest::CaptureStdout quiet;
        ASSERT_TRUE(SoundInit());
    }
    void TearDown() override {
        SoundShutdown();
        EXPECT_EQ(StreamQueue::Live(), 0);
    }
    std::string ogg(const char* name, double seconds, int channels = 2) {
        // Writes a 330 Hz sine at 22050 Hz as an Ogg file in the temporary directory.
        return dir.write(name, encodeOgg(sine(330, seconds, channels, 22050), channels, 22050));
    }
    qftest::TempDir dir;
};

} // namespace

TEST_F(Streaming, ANonLoopingStreamEndsItsQueueAndTheSweeperFreesTheVoice) {
    Sound sound;
    ASSERT_TRUE(sound.OpenStream(ogg("short.ogg", 0.3)));
    EXPECT_EQ(sound.StreamChannels(), 2);
    // 0.3 s × 22050 Hz = 6615, a count of per-channel frames.
    EXPECT_EQ(sound.StreamLength(), 6615);
    qftest::CaptureStdout capture;
    VoiceHandle h = sound.Play(VolumePair(1, 1), false, 1.0f, 100);
    ASSERT_NE(h, NoVoice);
    EXPECT_EQ(GetVoiceState(h), VoicePlay);
    VoiceHandle probe = h;
    // 0.3 s of sound, then at most a sweep (100 ms) before the voice is free again.
    ASSERT_TRUE(waitFor([&] { probe = h; return GetVoiceState(probe) == VoiceStop; }, 1500));
    EXPECT_EQ(probe, NoVoice);
    ASSERT_TRUE(waitFor([] { return StreamQueue::Live() == 0; }, 500));
    const std::string out = capture.text();
    // The log has to show the queue allocated with 2 channels at 22050 Hz, stopped at end of file
    // because the stream does not loop, and then released.
    EXPECT_TRUE(std::regex_search(out, std::regex("Allocated QPBC 0x[0-9a-f]+ \\[2 22050\\]\n")));
    EXPECT_NE(out.find("QPBC break due to eof and no eof lock\n"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("Releasing QPBC 0x[0-9a-f]+\n"))) << out;
}

TEST_F(Streaming, NewMusicStopsTheOldStreamWhoseQueueReleasesItself) {
    const std::string first = ogg("first.ogg", 2.0);
    const std::string second = ogg("second.ogg", 2.0, 1);
    qftest::CaptureStdout capture;
    PlayMusic(first, true);
    // The first track's queue is running before the second PlayMusic replaces it.
    ASSERT_TRUE(waitFor([] { return StreamQueue::Live() == 1; }, 500));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PlayMusic(second, true);
    ASSERT_TRUE(waitFor([] { return StreamQueue::Live() == 1; }, 1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(StreamQueue::Live(), 1);
    const std::string out = capture.text();
    // Either the voice or the stream may notice the stop first, so either message is accepted.
    EXPECT_TRUE(out.find("mismatch, voice probably stopped\n") != std::string::npos ||
                out.find("QPBC break due to stream stop\n") != std::string::npos)
        << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("Releasing QPBC 0x[0-9a-f]+\n"))) << out;
    StopMusic();
    EXPECT_TRUE(waitFor([] { return StreamQueue::Live() == 0; }, 1000));
}

TEST_F(Streaming, StartingAndStoppingMusicRapidlyLeavesNoQueueBehind) {
    const std::string a = ogg("a.ogg", 0.5);
    const std::string b = ogg("b.ogg", 0.5, 1);
    qftest::CaptureStdout quiet;
    // 200 rapid calls alternate files and loop flags, stop every fifth time and change the volume
    // every seventh, then every queue must be gone.
    for (int i = 0; i < 200; ++i) {
        PlayMusic(i % 2 ? a : b, i % 3 != 0);
        if (i % 5 == 0)
            StopMusic();
        if (i % 7 == 0)
            SetMusicVolume(float(i % 10) / 10.0f);
    }
    StopMusic();
    EXPECT_TRUE(waitFor([] { return StreamQueue::Live() == 0; }, 3000));
    SetMusicVolume(1.0f);
}

TEST_F(Streaming, AStoppedStreamingVoiceEndsItsQueue) {
    Sound sound;
    ASSERT_TRUE(sound.OpenStream(ogg("long.ogg", 3.0)));
    qftest::CaptureStdout capture;
    VoiceHandle h = sound.Play(VolumePair(1, 1), true, 1.0f, 100);
    ASSERT_TRUE(waitFor([] { return StreamQueue::Live() == 1; }, 500));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Stopping a looping stream's voice must end its queue, with the stream-stop message.
    SetVoiceState(h, VoiceStop);
    EXPECT_TRUE(waitFor([] { return StreamQueue::Live() == 0; }, 1000));
    EXPECT_NE(capture.text().find("QPBC break due to stream stop\n"), std::string::npos) << capture.text();
}
