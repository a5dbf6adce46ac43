/*
 * Drives the SoundManager singleton against real Ogg files on the engine's null output. It checks
 * registration by tag and group, nested group holds, music switch states under a hand-driven
 * clock, the layered-image listener and the playing list. Every case starts from reset(), which
 * registers the built-in hint, tofind and click sounds under group RUV. Most checks read the
 * manager's console output through CaptureStdout. Playback runs in real time, so waits are loops
 * of update() calls.
 */
#include "game/sound/SoundManager.h"

#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "SoundFixtures.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

namespace {

using RUV::SoundManager;

// Every case gets fresh sound files in its own working directory and a freshly reset manager on
// the null output, which plays in real time without a device.
class SoundManagerTest : public ::testing::Test {
protected:
    // The fixture files are written first because reset() registers sounds that load them. The
    // group and both masters are reset because the singleton and CurrentSoundGroup keep whatever
    // the last case left, such as a master of 0.
    void SetUp() override {
        shelltest::writeSoundFixtures(dir.path());
        Kest3::SoundInit();
        RUV::CurrentSoundGroup().clear();
        qftest::CaptureStdout quiet;
        manager.reset();
        manager.setSoundMaster(1.0f);
        manager.setMusicMaster(1.0f);
    }
    void TearDown() override {
        qftest::CaptureStdout quiet;
        // unregisterAll runs before SoundShutdown, so the manager lets go of its sounds while the
        // engine is still up.
        manager.unregisterAll();
        Kest3::SoundShutdown();
    }

    // Runs the game's per-frame update for a while, as a scene's frame loop would.
    void runFrames(int ms) {
        // Uses the engine clock, calling update() every 5 ms of its time until ms have passed.
        int64_t end = Kest3::TimeMillis() + ms;
        while (Kest3::TimeMillis() < end) {
            manager.update();
            Kest3::SleepMs(5);
        }
    }

    qftest::TempDir dir;
    qftest::ScopedWorkingDir cwd{dir.path()};
    // A reference to the process-wide instance; nothing is torn down between cases except what
    // SetUp and TearDown reset.
    SoundManager& manager = SoundManager::Instance();
};

TEST_F(SoundManagerTest, ResetRegistersTheBuiltInSounds) {
    qftest::CaptureStdout out;
    // A second reset on top of the one in SetUp still ends with exactly the three built-ins, and
    // its listing shows their order.
    manager.reset();
    EXPECT_EQ(manager.registeredCount(), 3u);
    const std::string text = out.text();
    EXPECT_NE(text.find("registering sound click\n"
                        "\t---<start registered sounds>---\n"
                        "\tsounds_ruv[0]: tag:(hint) \tgroup:(RUV)\n"
                        "\tsounds_ruv[1]: tag:(tofind) \tgroup:(RUV)\n"
                        "\tsounds_ruv[2]: tag:(click) \tgroup:(RUV)\n"
                        "\t--<end registered sounds>---\n"),
              std::string::npos)
        << text;
    Kest3::VoiceHandle handle = manager.play("click", 1.0f, false, false);
    EXPECT_NE(handle, Kest3::NoVoice);
}

TEST_F(SoundManagerTest, FirstRegistrationOfATagKeepsItsGroup) {
    manager.registerSound("door", "Adventure");
    qftest::CaptureStdout out;
    // Registering a known tag again only prints its line. The count stays 4 and the tag stays in
    // its first group, so dropping scene1 leaves it playable and only dropping Adventure removes
    // it.
    manager.registerSound("door", "scene1");
    EXPECT_EQ(out.text(), "registering sound door\n");
    EXPECT_EQ(manager.registeredCount(), 4u);

    manager.unregisterGroup("scene1");
    EXPECT_EQ(manager.registeredCount(), 4u);
    Kest3::VoiceHandle door = manager.play("door", 1.0f, false, false);
    ASSERT_NE(door, Kest3::NoVoice);
    EXPECT_EQ(Kest3::GetVoiceState(door), Kest3::VoicePlay);

    manager.unregisterGroup("Adventure");
    EXPECT_EQ(manager.registeredCount(), 3u);
    EXPECT_NE(out.text().find("\tunregistering sounds_ruv: tag:(door) group:(Adventure)\n"), std::string::npos);
    EXPECT_EQ(manager.play("door", 1.0f, false, false), Kest3::NoVoice);
}

// Nested steps share groups ("Adventure", the interface's): each holds the group while it runs, and a
// step's end drops only what was registered under its own hold.
TEST_F(SoundManagerTest, HeldGroupsKeepTheSoundsOfTheStepsThatTookThemEarlier) {
    // Steps are parsed word by word. playable lists the tags whose play still returns a voice,
    // space-separated and in door, tone order.
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // "hold <group>", "register <tag> <group>" or "drop <group>"
        const char* playable;            // of door and tone, the tags that still play afterwards
    };
    const Case cases[] = {
        {"a group nobody holds goes at once", {"register door Adventure", "register tone Adventure", "drop Adventure"}, ""},
        {"the only hold given back", {"hold Adventure", "register door Adventure", "drop Adventure"}, ""},
        {"a nested step's end keeps the parent's sound and drops its own",
         {"hold Adventure", "register door Adventure", "hold Adventure", "register tone Adventure", "drop Adventure"},
         "door"},
        {"the child registering the parent's tag again takes nothing away",
         {"hold ui", "register door ui", "hold ui", "register door ui", "drop ui"}, "door"},
        {"a second nested step after the first",
         {"hold Adventure", "register door Adventure", "hold Adventure", "drop Adventure", "hold Adventure",
          "register tone Adventure", "drop Adventure"},
         "door"},
        {"the parent's end after its child's takes everything",
         {"hold Adventure", "register door Adventure", "hold Adventure", "register tone Adventure", "drop Adventure",
          "drop Adventure"},
         ""},
        {"sounds registered before any hold stay until the last hold",
         {"register door Adventure", "hold Adventure", "hold Adventure", "register tone Adventure", "drop Adventure"},
         "door"},
        {"another group's hold protects nothing",
         {"hold scene1", "register door Adventure", "register tone scene1", "drop Adventure"}, "tone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string playable;
        {
            qftest::CaptureStdout quiet;
            // Each case starts from a reset, so registrations from the previous case do not count.
            manager.reset();
            for (const std::string& step : c.steps) {
                std::istringstream words(step);
                std::string verb, first, second;
                words >> verb >> first >> second;
                if (verb == "hold") manager.holdGroup(first);
                if (verb == "register") manager.registerSound(first, second);
                if (verb == "drop") manager.unregisterGroup(first);
            }
            for (const char* tag : {"door", "tone"}) {
                // The probe plays at volume 0 and is stopped at once without a fade, so it is
                // inaudible and does not stay in the playing list.
                const Kest3::VoiceHandle voice = manager.play(tag, 0.0f, false, false);
                if (voice == Kest3::NoVoice) continue;
                manager.stop(voice, false);
                playable += playable.empty() ? tag : std::string(" ") + tag;
            }
        }
        EXPECT_EQ(playable, c.playable);
    }

    // A release that keeps the group prints the same lines as any other.
    {
        qftest::CaptureStdout quiet;
        manager.reset();
        // Two holds on Adventure, with door registered under the first and tone under the second.
        // The single drop below then removes only tone.
        manager.holdGroup("Adventure");
        manager.registerSound("door", "Adventure");
        manager.holdGroup("Adventure");
        manager.registerSound("tone", "Adventure");
    }
    qftest::CaptureStdout out;
    manager.unregisterGroup("Adventure");
    EXPECT_EQ(out.text(), "unregistering sounds group: Adventure\n"
                          "\tunregistering sounds_ruv: tag:(tone) group:(Adventure)\n"
                          "\t---<start registered sounds>---\n"
                          "\tsounds_ruv[0]: tag:(hint) \tgroup:(RUV)\n"
                          "\tsounds_ruv[1]: tag:(tofind) \tgroup:(RUV)\n"
                          "\tsounds_ruv[2]: tag:(click) \tgroup:(RUV)\n"
                          "\tsounds_ruv[3]: tag:(door) \tgroup:(Adventure)\n"
                          "\t--<end registered sounds>---\n");
    // One hold remains after the drop, which is why door survives it.
    EXPECT_EQ(manager.holdCount("Adventure"), 1);
}

TEST_F(SoundManagerTest, UnregisteringTheBuiltInGroupKeepsTheBuiltInCount) {
    qftest::CaptureStdout quiet;
    manager.registerSound("door", "Adventure");
    // Dropping RUV removes the three built-ins from the registry and leaves door, but the built-in
    // count is kept apart from the registry.
    manager.unregisterGroup("RUV");
    EXPECT_EQ(manager.registeredCount(), 1u);
    EXPECT_EQ(manager.builtInCount(), 3u);
}

// Playing a track without a switch leaves the switch state as it was.
TEST_F(SoundManagerTest, UnswitchedMusicLeavesTheSwitchStateAlone) {
    // The clock lambda cannot capture, so the fake time lives in a static atomic. The state
    // numbers are the manager's musicState values as this test names them.
    static std::atomic<uint64_t> fakeNs{1'000'000'000};
    Kest3::SetClockSourceForTesting([] { return fakeNs.load(); });
    constexpr int kNone = 0, kPlaying = 2, kSwitchPending = 3, kStopRequested = 4;

    manager.playMusic("Data/Music/a.ogg", 1.0f, false);
    EXPECT_EQ(manager.musicState(), kNone);
    manager.playMusic("Data/Music/b.ogg", 1.0f, true);
    EXPECT_EQ(manager.musicState(), kPlaying) << "a switch from no music starts at once";

    manager.playMusic("Data/Music/c.ogg", 1.0f, true);
    // An unswitched request during a pending switch neither cancels the switch nor changes the
    // state. Once the clock passes kMusicSwitchDelayMs by 1 ms, the next update() reaches playing.
    manager.playMusic("Data/Music/a.ogg", 0.5f, false);
    EXPECT_EQ(manager.musicState(), kSwitchPending) << "the pending switch is not cancelled";
    fakeNs += uint64_t(SoundManager::kMusicSwitchDelayMs + 1) * 1'000'000;
    manager.update();
    EXPECT_EQ(manager.musicState(), kPlaying);

    // A faded stop in progress ends with the track it was fading, so it cannot fade out the new one.
    manager.stopMusic(true);
    EXPECT_EQ(manager.musicState(), kStopRequested);
    manager.playMusic("Data/Music/a.ogg", 0.5f, false);
    EXPECT_EQ(manager.musicState(), kNone);
    // After kFadeMs plus 1 ms the stop finishes, and the music volume is the new track's 0.5 times
    // the master of 1.0.
    fakeNs += uint64_t(SoundManager::kFadeMs + 1) * 1'000'000;
    manager.update();
    EXPECT_FLOAT_EQ(Kest3::GetMusicVolume(), 0.5f);
    // Restores the real clock so later cases and runFrames see time advance again.
    Kest3::SetClockSourceForTesting(nullptr);
}

TEST_F(SoundManagerTest, UnknownTagPlaysNothing) {
    qftest::CaptureStdout out;
    // The lookup prints one not-found line per registered key, in registry order, then gives up
    // with NoVoice and adds nothing to the playing list.
    EXPECT_EQ(manager.play("nosuch", 1.0f, false, false), Kest3::NoVoice);
    EXPECT_EQ(out.text(),
              "-playing sound-\nsound tag:nosuch\n"
              "sound tag not found, sound_key[0]:hint\n"
              "sound tag not found, sound_key[1]:tofind\n"
              "sound tag not found, sound_key[2]:click\n");
    EXPECT_EQ(manager.playingCount(), 0u);
}

TEST_F(SoundManagerTest, MissingSoundFileIsRegisteredAndSilent) {
    // No file exists for absent, yet it is still registered; only playing it fails.
    manager.registerSound("absent", "Adventure");
    EXPECT_EQ(manager.registeredCount(), 4u);
    EXPECT_EQ(manager.play("absent", 1.0f, false, false), Kest3::NoVoice);
}

TEST_F(SoundManagerTest, LayeredImageListener) {
    // registeredAs names the group that the door tag must show in the printed listing, and warns
    // says whether the banner about a missing ximage group is printed.
    struct Case {
        const char* what;
        const char* group;  // current sound group
        const char* event;
        const char* detail;
        const char* registeredAs;  // group the tag "door" lands in; nullptr: not registered
        bool warns;
    };
    // From the cases: the event text matches regardless of case, the action must be exactly
    // lowercase sound, and fields after the tag are ignored. With no current group, the sound
    // lands in xImage with a warning.
    const Case cases[] = {
        {"wake-up sound without a group", "", "onwakeup event is", "sound,door", "xImage", true},
        {"wake-up sound in the scene's group", "scene7", "OnWakeUp Event Is", "sound,door,ignored", "scene7", false},
        {"other wake-up action", "scene7", "onwakeup event is", "hide,door", nullptr, false},
        {"action compared exactly", "scene7", "onwakeup event is", "Sound,door", nullptr, false},
        {"other event", "scene7", "ondeath event is", "sound,door", nullptr, false},
        {"error event", "", "error", "loading ximage", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropping both possible groups returns the count to the three built-ins before each case.
        manager.unregisterGroup("xImage");
        manager.unregisterGroup("scene7");
        RUV::CurrentSoundGroup() = c.group;
        qftest::CaptureStdout out;
        manager.listener().notify(nullptr, c.event, c.detail);
        const std::string text = out.text();
        EXPECT_EQ(manager.registeredCount(), c.registeredAs ? 4u : 3u);
        if (c.registeredAs) {
            EXPECT_NE(text.find(std::string("tag:(door) \tgroup:(") + c.registeredAs + ")"), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("\n\n\n___________________ !! ximage sound group not set !! _________________\n\n\n") !=
                      std::string::npos,
                  c.warns);
    }
    RUV::CurrentSoundGroup().clear();

    XImageState state;
    // act takes SOUND in capitals and plays click, while another action plays nothing, so the
    // count stays at 1.
    manager.listener().act(state, "SOUND", "click");
    EXPECT_EQ(manager.playingCount(), 1u);
    manager.listener().act(state, "show", "click");
    EXPECT_EQ(manager.playingCount(), 1u);
}

// Sounds that end by themselves leave the list, so it does not grow with every click; sounds still
// playing or still fading keep their entries.
TEST_F(SoundManagerTest, FinishedSoundsLeaveThePlayingList) {
    // A looping click that must survive the sweep of finished one-shots.
    Kest3::VoiceHandle loop = manager.play("click", 1.0f, true, false);
    ASSERT_NE(loop, Kest3::NoVoice);
    {
        qftest::CaptureStdout quiet;
        // Forty one-shots 10 ms apart, each 80 ms long, so several overlap.
        for (int i = 0; i < 40; ++i) {
            manager.play("click", 1.0f, false, false);
            runFrames(10);
        }
    }
    // 80 ms sounds, reclaimed by the engine's sweeper within its 100 ms period.
    for (int tries = 0; tries < 100 && manager.playingCount() > 1; ++tries) runFrames(20);
    EXPECT_EQ(manager.playingCount(), 1u);
    EXPECT_EQ(Kest3::GetVoiceState(loop), Kest3::VoicePlay);

    manager.stop(loop, true);
    // Even after 400 ms of frames following a fading stop, the voice keeps its entry; only the
    // unfaded stop below removes it.
    runFrames(400);
    EXPECT_EQ(manager.playingCount(), 1u);  // faded out, silent, and still listed
    manager.stop(loop, false);
    EXPECT_EQ(manager.playingCount(), 0u);
}

TEST_F(SoundManagerTest, StopAllWithFadeEmptiesTheList) {
    manager.registerSound("tone", "Adventure");
    Kest3::VoiceHandle a = manager.play("tone", 1.0f, true, false);
    Kest3::VoiceHandle b = manager.play("door", 0.5f, true, true);
    ASSERT_NE(a, Kest3::NoVoice);
    qftest::CaptureStdout out;
    // Both voices are stopped and removed at once, including b, which was started with the last
    // flag set. The effects volume ends back at the master of 1.0.
    manager.stopAllWithFade();
    EXPECT_EQ(out.text(), "STOPPING ALL SOUNDS (new fade)\nSTOPPED ALL SOUNDS (new fade)\n");
    EXPECT_EQ(manager.playingCount(), 0u);
    EXPECT_EQ(Kest3::GetVoiceState(a), Kest3::VoiceStop);
    EXPECT_EQ(Kest3::GetVoiceState(b), Kest3::VoiceStop);
    EXPECT_FLOAT_EQ(Kest3::GetEffectsVolume(), 1.0f);
}

TEST_F(SoundManagerTest, MasterVolumesReachTheEngine) {
    qftest::CaptureStdout out;
    manager.setSoundMaster(0.25f);
    manager.setMusicMaster(0.5f);
    // Each setter prints its value with six decimals and passes it straight to the engine. A later
    // update() leaves the music volume where the setter put it.
    EXPECT_EQ(out.text(), "!Sound Master Vol:0.250000 \n!Music Master Vol:0.500000 \n");
    EXPECT_FLOAT_EQ(Kest3::GetEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Kest3::GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(manager.musicMaster(), 0.5f);
    manager.update();
    EXPECT_FLOAT_EQ(Kest3::GetMusicVolume(), 0.5f);
    // A silent master still starts sounds, at volume 0.
    manager.setSoundMaster(0.0f);
    EXPECT_NE(manager.play("click", 1.0f, false, false), Kest3::NoVoice);
    EXPECT_FLOAT_EQ(Kest3::GetEffectsVolume(), 0.0f);
}

} // namespace
