// Sneaking under the falling stones in a real window: the danger taken from the board's animation "r1",
// the stones' sound, the chained stone rooms and the staged crossing, clicked through the input
// pipeline on the tests' own clock and judged by state, console lines, the sound device and pixels.
#include <gtest/gtest.h>

#include <string>

#include "MinigameHarness.h"
#include "ScreenBoardFixtures.h"
#include "SneakFixtures.h"
#include "engine/audio/Sound.h"
#include "game/minigame/Skradanie2.h"
#include "gui/Screen.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"
#include "ximage/XImage.h"

using RUV::Minigame::Skradanie2;

namespace {

// The stones fall for a second, then rest for a second, again and again.
const std::string kRhythm = "sleep=1000ms lifetime=1000ms";
// The stones' sound name, counted among the sounds started in the console text.
const std::string kStones = "spadajace_kamienie_10sekund";

// SneakTest supplies game_, started_ and start(), which these tests use.
class Skradanie2Run : public mgtest::SneakTest<Skradanie2> {
protected:
    static void SetUpTestSuite() {
        mgtest::writeStonesSound();
        // The first argument matches the path length each crossing reports: 5 for kam3, 4 for the
        // others. Every board shares kRhythm.
        mgtest::writeBoard("Data/MG_R4_kam3", mgtest::sneakBoard(5, kRhythm));
        mgtest::writeBoard("Data/MG_R4_kam2", mgtest::sneakBoard(4, kRhythm));
        mgtest::writeBoard("Data/MG_R4_kam1", mgtest::sneakBoard(4, kRhythm));
        mgtest::writeBoard("Data/MG_R4_kam3_169", mgtest::sneakBoard(5, kRhythm));
        mgtest::writeBoard("Data/MG_R1_skr1_new", mgtest::sneakBoard(4, kRhythm));
        mgtest::addLanguageSection("mg_r1_skr1_new", {{"start_mg", "Mind the stones"}});
    }
    // The animation "r1" is awake when its sleep state is 0, and the danger is checked against
    // this.
    bool r1Awake() { return game_.images()->find("r1")->state.sleep == 0; }
    bool stonesSounding() {
        Kest3::VoiceHandle voice = game_.stonesVoice();
        // The stones sound when a voice exists and the device reports it playing. NoVoice counts
        // as silent.
        return voice != Kest3::NoVoice && Kest3::GetVoiceState(voice) == Kest3::VoicePlay;
    }
    void clickExit() { mgtest::clickStill(game_, mgtest::kExitX + 50, mgtest::kExitY + 50); }
    // Walks her to the exit and takes it in a safe moment.
    void crossRoom() {
        ASSERT_TRUE(mgtest::walkToExit(game_));
        // Waits up to 40 steps of kStepMs for the danger to end, so the exit click falls in a safe
        // moment.
        ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return !game_.danger(); }, 40, mgtest::kStepMs));
        clickExit();
    }
};

} // namespace

TEST_F(Skradanie2Run, TheDangerIsOnWhileTheAnimationIsAwakeAndTheStonesFallOncePerWaking) {
    start("Data/MG_R4_kam1");
    ASSERT_NE(game_.images()->find("r1"), nullptr);
    // Counting starts from a safe phase, so the first edge seen is a waking.
    ASSERT_TRUE(mgtest::untilSafePhase(game_));
    qftest::CaptureStdout out;
    int wakings = 0;
    for (int s = 0; s < 36; ++s) {
        const bool before = game_.danger();
        mgtest::tick(game_);
        // At every step, the danger matches r1's waking and the stones' playing state matches the
        // danger.
        ASSERT_EQ(game_.danger(), r1Awake()) << "step " << s;
        ASSERT_EQ(game_.stonesPlaying(), game_.danger()) << "step " << s;
        if (game_.danger() && !before) {
            ++wakings;
            // At each safe-to-danger edge the voice plays and the mark is drawn in the danger
            // colour.
            EXPECT_TRUE(stonesSounding()) << "step " << s;
            EXPECT_TRUE(mgtest::looks(mgtest::pixel(mgtest::look(game_), mgtest::kMarkX + 50, mgtest::kMarkY + 50),
                                      mgtest::kDanger));
        }
        if (!game_.danger() && before) {
            EXPECT_FALSE(stonesSounding()) << "the stones stop as the danger ends";
        }
    }
    EXPECT_EQ(wakings, 3);
    // The console shows one start of the stones per waking, three in all, not one per step.
    EXPECT_EQ(mgtest::soundsStarted(out.text(), kStones), 3);
}

TEST_F(Skradanie2Run, AnOpenPaneCutsTheStonesOff) {
    start("Data/MG_R4_kam2");
    ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return game_.stonesPlaying(); }, 40, mgtest::kStepMs));
    ASSERT_TRUE(stonesSounding());
    // The handle is taken before the pane opens, so the checks below look at the voice that was
    // playing.
    const Kest3::VoiceHandle voice = game_.stonesVoice();
    qftest::CaptureStdout out;
    // Queuing a line opens the dialog. Two still frames let it open and cut the stones.
    game_.interface().queueLine(u"Listen", "L4");
    mgtest::stillFrame(game_);
    mgtest::stillFrame(game_);
    EXPECT_FALSE(game_.stonesPlaying());
    Kest3::VoiceHandle stopped = voice;
    EXPECT_NE(Kest3::GetVoiceState(stopped), Kest3::VoicePlay);
    // Twenty more steps with the box open start no stones.
    for (int s = 0; s < 20; ++s) mgtest::tick(game_);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), kStones), 0) << "not while the box is open";
}

TEST_F(Skradanie2Run, AnExitTakenDuringTheDangerIsCaught) {
    start("Data/MG_R4_kam1");
    ASSERT_TRUE(mgtest::walkToExit(game_));
    ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return game_.danger(); }, 40, mgtest::kStepMs));
    qftest::CaptureStdout out;
    // An exit taken in the danger does not finish the crossing. She goes back to position 1 with a
    // reload pending, and the caught sound plays instead of the end sound.
    clickExit();
    EXPECT_FALSE(game_.isFinished());
    EXPECT_EQ(game_.position(), 1);
    EXPECT_TRUE(game_.reloadPending());
    EXPECT_FALSE(game_.stonesPlaying());
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "skradanie_kamien"), 1);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "skradanie_koniec"), 0);
    const auto& lines = game_.interface().dialogQueue().lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"Try again");
    EXPECT_EQ(lines[0].speaker, "L4");
    // Being caught also puts r1 back to sleep.
    EXPECT_FALSE(r1Awake()) << "the danger starts over asleep";
}

TEST_F(Skradanie2Run, TheStoneRoomsChainAndOnlyTheFirstRoomsExitEndsTheCrossing) {
    start("Data/MG_R4_kam3");
    // kam3 chains to kam2 and then kam1. The first room has 5 spots and each later room 4.
    EXPECT_EQ(game_.pathLength(), 5);
    const struct {
        const char* screen;
        const char* variant;
    } next[] = {{"MG_R4_kam2", "mg_r4_kam2"}, {"MG_R4_kam1", "mg_r4_kam1"}};
    for (std::size_t room = 0; room < 2; ++room) {
        qftest::CaptureStdout out;
        // Each non-final room plays the end sound once, switches variant and display to the next
        // room, and starts her again at position 1. roomsLeft then reads room + 1: 1 after kam3, 2
        // after kam2.
        crossRoom();
        EXPECT_EQ(mgtest::soundsStarted(out.text(), "skradanie_koniec"), 1);
        EXPECT_FALSE(game_.isFinished());
        EXPECT_FALSE(game_.stonesPlaying());
        EXPECT_EQ(game_.variant(), next[room].variant);
        EXPECT_EQ(game_.display(), next[room].screen);
        EXPECT_EQ(game_.pathLength(), 4);
        EXPECT_EQ(game_.position(), 1);
        EXPECT_EQ(game_.roomsLeft(), room + 1);
        // Waits until the next room's screen is current and fully Shown before sampling its spot.
        ASSERT_TRUE(mgtest::tickUntil(game_, [&] {
            const Screen* shown = game_.screens()->current();
            return shown && shown->name() == next[room].screen && shown->state() == Screen::Shown;
        }));
        EXPECT_TRUE(mgtest::looks(mgtest::pixel(mgtest::look(game_), mgtest::spotX(1) + 40, mgtest::kSpotY + 40),
                                  mgtest::kSpot))
            << "the next room starts at its first spot";
    }
    // The third room, kam1, is the one whose exit ends the crossing, without a leave request.
    crossRoom();
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
}

TEST_F(Skradanie2Run, TheStagedCrossingStopsItsDangerOnceSheStandsAtTheExit) {
    // Started directly so the opening line by L1 can be read before the pane is closed.
    mgtest::Run run{.main = "Data/MG_R1_skr1_new"};
    game_.start(run.args());
    started_ = true;
    ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return game_.interface().modalOpen(); }));
    const auto& lines = game_.interface().dialogQueue().lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"Mind the stones");
    EXPECT_EQ(lines[0].speaker, "L1");
    mgtest::closePane(game_);
    qftest::CaptureStdout out;
    ASSERT_TRUE(mgtest::walkToExit(game_));
    // For thirty steps at the exit no danger comes and no stones start, and the exit then ends the
    // crossing.
    for (int s = 0; s < 30; ++s) {
        mgtest::tick(game_);
        ASSERT_FALSE(game_.danger()) << "step " << s;
    }
    EXPECT_EQ(mgtest::soundsStarted(out.text(), kStones), 0) << "no stones fall in the staged crossing";
    clickExit();
    EXPECT_TRUE(game_.isFinished());
}

TEST_F(Skradanie2Run, TheHintSilencesTheStonesAndEndsTheCrossing) {
    start("Data/MG_R4_kam1");
    ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return game_.stonesPlaying(); }, 40, mgtest::kStepMs));
    // The voice is kept from before the hint, so its state can be checked once the crossing has
    // ended.
    const Kest3::VoiceHandle voice = game_.stonesVoice();
    mgtest::useHintStill(game_);
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
    Kest3::VoiceHandle stopped = voice;
    EXPECT_NE(Kest3::GetVoiceState(stopped), Kest3::VoicePlay);
}

TEST_F(Skradanie2Run, TheLeavePopupLeavesIt) {
    start("Data/MG_R4_kam2");
    mgtest::leaveStill(game_);
    EXPECT_TRUE(game_.isFinished());
    EXPECT_TRUE(game_.leaveRequested());
}

TEST_F(Skradanie2Run, EveryStonesCrossingReachesItsExit) {
    // The wide kam1 board is written here, for the last case.
    mgtest::writeBoard("Data/MG_R4_kam1_169", mgtest::sneakBoard(4, kRhythm));
    const struct {
        const char* main;
        bool wide;
        int pathLength;
    } cases[] = {{"Data/MG_R1_skr1_new", false, 4}, {"Data/MG_R4_kam1", false, 4}, {"Data/MG_R4_kam2", false, 4},
                 {"Data/MG_R4_kam3", false, 5},     {"Data/MG_R4_kam1", true, 4}};
    for (const auto& c : cases) {
        Skradanie2 game;
        mgtest::expectReachesExit(game, c.main, c.wide, c.pathLength);
    }
}

TEST(Skradanie2Ends, AMissingNextRoomEndsTheCrossingWithALine) {
    // Rewritten here so the wide kam3 board exists whatever other tests left behind.
    mgtest::writeBoard("Data/MG_R4_kam3_169", mgtest::sneakBoard(5, kRhythm));
    // The next room's wide board is missing, whichever case wrote it before.
    mgtest::removeBoard("Data/MG_R4_kam2_169");
    // With no fixture here, the test starts the sneak clock itself and later stops it and destroys
    // the game by hand.
    mgtest::startSneakClock();
    Skradanie2 game;
    mgtest::startCrossing(game, "Data/MG_R4_kam3", true);
    // A wide run appends "_169" to the variant as well.
    EXPECT_EQ(game.variant(), "mg_r4_kam3_169");
    ASSERT_TRUE(mgtest::walkToExit(game));
    ASSERT_TRUE(mgtest::tickUntil(game, [&] { return !game.danger(); }, 40, mgtest::kStepMs));
    // The capture is scoped so it ends before the console text is checked.
    std::string console;
    {
        qftest::CaptureStdout out;
        mgtest::clickStill(game, mgtest::kExitX + 50, mgtest::kExitY + 50);
        console = out.text();
    }
    // The next room's wide board is missing, so the crossing finishes at this exit, without a
    // leave request, and prints this line.
    EXPECT_NE(console.find("[SKRADANIE2] Data/MG_R4_kam2_169: no board screen; skipping the crossing"),
              std::string::npos);
    EXPECT_TRUE(game.isFinished());
    EXPECT_FALSE(game.leaveRequested());
    qftest::stopFakeClock();
    game.destroy();
}

TEST(Skradanie2Ends, ANameOfNoCrossingOrABoardWithoutItsControlsIsSkippedWithALine) {
    // The wide kam2 board is written with "Kard_BAD" as its third argument, and the expected line
    // reports that control as missing.
    mgtest::writeBoard("Data/MG_R4_kam2_169", mgtest::sneakBoard(4, kRhythm, "Kard_BAD"));
    const struct {
        const char* main;
        bool wide;
        const char* line;
    } cases[] = {
        {"Data/MG_R4_plaza", false,
         "[SKRADANIE2] Data/MG_R4_plaza: no crossing is known by the name mg_r4_plaza; skipping the crossing"},
        {"Data/MG_R4_kam2", true,
         "[SKRADANIE2] Data/MG_R4_kam2_169: the board lacks the controls Kard_BAD; skipping the crossing"},
    };
    for (const auto& c : cases) {
        Skradanie2 game;
        mgtest::expectSkipped(game, c.main, c.wide, c.line);
    }
}

TEST_F(Skradanie2Run, AMusicSwitchGoesOnWhileTheCrossingRuns) {
    start("Data/MG_R4_kam1");
    EXPECT_TRUE(mgtest::musicSwitchGoesOnWhileRunning(game_));
}
