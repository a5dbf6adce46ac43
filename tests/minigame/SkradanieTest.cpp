// Sneaking past the guard in a real window: the spots clicked through the input pipeline on the tests'
// own clock, judged by the crossing's state, its console lines and the pixels drawn.
#include <gtest/gtest.h>

#include <string>

#include "MinigameHarness.h"
#include "ScreenBoardFixtures.h"
#include "SneakFixtures.h"
#include "game/minigame/Skradanie.h"
#include "gui/Screen.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"

using RUV::Minigame::Skradanie;

namespace {

// Counts how often line occurs in text. The search resumes one past each match. For "a\na\n" and
// "a\n" it counts 2, and an absent line counts 0.
int countOf(const std::string& text, const std::string& line) {
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

class SkradanieRun : public mgtest::SneakTest<Skradanie> {
protected:
    static void SetUpTestSuite() {
        // These boards have 4, 6 and 5 spots. The beach has only a wide board.
        mgtest::writeBoard("Data/MG_R1_skr1", mgtest::sneakBoard(4));
        mgtest::writeBoard("Data/MG_R2_podwieza", mgtest::sneakBoard(6));
        mgtest::writeBoard("Data/MG_R4_plaza_169", mgtest::sneakBoard(5));
        mgtest::addLanguageSection("mg_r1_skr1", {{"start_mg", "Quietly now"}});
    }
    ::testing::AssertionResult markShows(qfcontent::Argb colour) {
        // Samples the centre of the mark. A failure prints the raw value with its byte order.
        const uint32_t drawn = mgtest::pixel(mgtest::look(game_), mgtest::kMarkX + 50, mgtest::kMarkY + 50);
        if (mgtest::looks(drawn, colour)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the mark is drawn as " << drawn << " (0xAABBGGRR)";
    }
};

} // namespace

TEST_F(SkradanieRun, TheGuardLooksAwayTwoSecondsThenWatchesTwo) {
    // Started directly so the first crossing's line by L1 can be read in place of the help.
    mgtest::Run run{.main = "Data/MG_R1_skr1"};
    game_.start(run.args());
    started_ = true;
    ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return game_.interface().modalOpen(); }));
    const auto& lines = game_.interface().dialogQueue().lines;
    ASSERT_EQ(lines.size(), 1u) << "the first crossing is introduced by a line, not the help";
    EXPECT_EQ(lines[0].text, u"Quietly now");
    EXPECT_EQ(lines[0].speaker, "L1");
    mgtest::closePane(game_);

    // From the start of a safe phase: 11 steps stay safe, the 12th brings the danger, 11 more stay
    // in it, and the 12th ends it. That is 24 steps per cycle.
    ASSERT_TRUE(mgtest::untilSafePhase(game_));
    EXPECT_TRUE(markShows(mgtest::kSafe));
    qftest::CaptureStdout out;
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int s = 1; s < 12; ++s) {
            mgtest::tick(game_);
            ASSERT_FALSE(game_.danger()) << "step " << s;
        }
        mgtest::tick(game_);
        ASSERT_TRUE(game_.danger());
        EXPECT_TRUE(markShows(mgtest::kDanger));
        for (int s = 1; s < 12; ++s) mgtest::tick(game_);
        ASSERT_TRUE(game_.danger());
        mgtest::tick(game_);
        ASSERT_FALSE(game_.danger());
        EXPECT_TRUE(markShows(mgtest::kSafe));
    }
    // Two cycles of 24 steps print 48 lines of "del inside loop", one per step.
    EXPECT_EQ(countOf(out.text(), "del inside loop\n"), 48);
}

TEST_F(SkradanieRun, SafeClicksStepHerOnAndSixteenStepsLaterSheStandsAtTheExit) {
    start("Data/MG_R1_skr1");
    EXPECT_EQ(game_.pathLength(), 4);
    ASSERT_TRUE(mgtest::untilSafePhase(game_));
    qftest::CaptureStdout out;
    // The click takes effect at the next step. Then spot 1 is drawn pressed in, spot 2 is offered,
    // and spot 0 shows the ground.
    mgtest::clickSpot(game_, 1);
    EXPECT_EQ(game_.position(), 1) << "she moves at the next step";
    mgtest::tick(game_);
    EXPECT_EQ(game_.position(), 2);
    auto screen = mgtest::look(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::spotX(1) + 40, mgtest::kSpotY + 40), mgtest::kSpotUsed))
        << "the spot she stands on is pressed in";
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::spotX(2) + 40, mgtest::kSpotY + 40), mgtest::kSpot));
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::spotX(0) + 40, mgtest::kSpotY + 40), mgtest::kGround));
    mgtest::clickSpot(game_, 2);
    mgtest::tick(game_);
    EXPECT_EQ(game_.position(), 3);
    // Two sound starts matching "skradanie", one for each step forward.
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "skradanie"), 2);
    // She waits 16 steps at the last spot before standing at the exit. The exit is then shown and
    // the mark gone, but only an exit click ends the crossing.
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(game_.position(), 3) << "she waits at the last spot, step " << s;
        mgtest::tick(game_);
    }
    EXPECT_EQ(game_.position(), 4);
    screen = mgtest::look(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::kExitX + 50, mgtest::kExitY + 50), mgtest::kExit));
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::kMarkX + 50, mgtest::kMarkY + 50), mgtest::kGround))
        << "the mark has gone";
    EXPECT_FALSE(game_.isFinished());
}

TEST_F(SkradanieRun, TheExitEndsTheCrossingAtOnceEvenWhileTheGuardWatches) {
    start("Data/MG_R1_skr1");
    ASSERT_TRUE(mgtest::walkToExit(game_));
    ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return game_.danger(); }, 40, mgtest::kStepMs));
    qftest::CaptureStdout out;
    mgtest::clickStill(game_, mgtest::kExitX + 50, mgtest::kExitY + 50);
    // Clicking the exit ends the crossing in the danger, with the end sound and no line.
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "skradanie_koniec"), 1);
    EXPECT_TRUE(game_.interface().dialogQueue().lines.empty());
}

TEST_F(SkradanieRun, AClickWhileTheGuardWatchesGetsHerCaughtAndStartsTheCrossingAgain) {
    start("Data/MG_R2_podwieza");
    EXPECT_EQ(game_.pathLength(), 6);
    ASSERT_TRUE(mgtest::untilSafePhase(game_));
    mgtest::clickSpot(game_, 1);
    mgtest::tick(game_);
    ASSERT_EQ(game_.position(), 2);
    ASSERT_TRUE(mgtest::tickUntil(game_, [&] { return game_.danger(); }, 40, mgtest::kStepMs));
    // A hint charge of 60 is given, so the catch can be seen clearing it to 0.
    game_.interface().addHint(60);
    qftest::CaptureStdout out;
    // Clicking in the danger is caught. She goes back to position 1, the hint charge is cleared,
    // and a reload waits behind one "Try again" line by L2.
    mgtest::clickSpot(game_, 2);
    EXPECT_EQ(game_.position(), 1);
    EXPECT_FALSE(game_.danger());
    EXPECT_EQ(game_.interface().hintCharge(), 0);
    EXPECT_TRUE(game_.reloadPending());
    const auto& lines = game_.interface().dialogQueue().lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"Try again");
    EXPECT_EQ(lines[0].speaker, "L2");
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "skradanie_policja"), 1);
    auto screen = mgtest::look(game_);
    // Spot 1 is offered again and spot 2 is back to ground.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::spotX(1) + 40, mgtest::kSpotY + 40), mgtest::kSpot))
        << "the first spot is to be clicked again";
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::spotX(2) + 40, mgtest::kSpotY + 40), mgtest::kGround));

    // The board goes to "data/" + its name; read through "Data/", that is still the same screen.
    Screen* board = game_.screens()->current();
    mgtest::closePane(game_);
    // Closing the line completes the reload. It keeps the same Screen object, shown, with the name
    // recorded without its folder.
    EXPECT_FALSE(game_.reloadPending());
    EXPECT_EQ(game_.screens()->current(), board);
    EXPECT_EQ(board->state(), Screen::Shown);
    EXPECT_EQ(game_.screens()->currentName(), "MG_R2_podwieza");
    ASSERT_TRUE(mgtest::untilSafePhase(game_));
    mgtest::clickSpot(game_, 1);
    mgtest::tick(game_);
    EXPECT_EQ(game_.position(), 2) << "the crossing goes on from the start";
}

TEST_F(SkradanieRun, AnOpenPaneFreezesTheGuardAndHerWalk) {
    start("Data/MG_R1_skr1");
    ASSERT_TRUE(mgtest::untilSafePhase(game_));
    mgtest::clickSpot(game_, 1);
    // Five steps pass before the box opens, and the 30 steps below must add none.
    for (int s = 0; s < 5; ++s) mgtest::tick(game_);
    ASSERT_EQ(game_.position(), 2);
    game_.interface().queueLine(u"Wait", "L1");
    mgtest::stillFrame(game_);  // the box starts sliding in
    ASSERT_TRUE(game_.interface().modalOpen());
    std::string frozen;
    {
        qftest::CaptureStdout out;
        for (int s = 0; s < 30; ++s) mgtest::tick(game_);
        frozen = out.text();
    }
    EXPECT_EQ(countOf(frozen, "del inside loop\n"), 0);
    EXPECT_FALSE(game_.danger());
    EXPECT_EQ(game_.position(), 2);
    std::string resumed;
    {
        qftest::CaptureStdout out;
        mgtest::closePane(game_);
        // The result of tickUntil is not asserted. The danger check below carries it.
        mgtest::tickUntil(game_, [&] { return game_.danger(); }, 40, mgtest::kStepMs);
        resumed = out.text();
    }
    // Five of the twelve safe steps were taken before the box opened; the other seven follow it.
    EXPECT_TRUE(game_.danger());
    EXPECT_EQ(countOf(resumed, "del inside loop\n"), 7);
}

TEST_F(SkradanieRun, TheHintEndsItAndTheLeavePopupLeavesIt) {
    start("Data/MG_R2_podwieza");
    mgtest::useHintStill(game_);
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
    // The clock is stopped and the game destroyed, then the clock is started again, so the second
    // run begins on a fresh clock.
    qftest::stopFakeClock();
    game_.destroy();

    mgtest::startSneakClock();
    start("Data/MG_R2_podwieza");
    EXPECT_FALSE(game_.isFinished()) << "a new run starts afresh";
    // The new run starts with her at position 1.
    EXPECT_EQ(game_.position(), 1);
    mgtest::leaveStill(game_);
    EXPECT_TRUE(game_.isFinished());
    EXPECT_TRUE(game_.leaveRequested());
}

TEST_F(SkradanieRun, EveryGuardCrossingReachesItsExit) {
    const struct {
        const char* main;
        bool wide;
        int pathLength;
        // All crossings walk 16 steps from the last spot to the exit, except the wide beach, which
        // walks 19.
        int walkSteps;  // from the last spot to the exit: the beach's walk is longer
    } cases[] = {{"Data/MG_R1_skr1", false, 4, 16}, {"Data/MG_R2_podwieza", false, 6, 16}, {"Data/MG_R4_plaza", true, 5, 19}};
    for (const auto& c : cases) {
        Skradanie game;
        mgtest::expectReachesExit(game, c.main, c.wide, c.pathLength, c.walkSteps);
    }
}

TEST(SkradanieEnds, ANameOfNoCrossingOrABoardWithoutItsControlsIsSkippedWithALine) {
    // The wide podwieza board is written with "Zelka3" as its third argument, and the expected
    // line reports that control as missing.
    mgtest::writeBoard("Data/MG_R2_podwieza_169", mgtest::sneakBoard(6, "", "Zelka3"));
    const struct {
        const char* main;
        bool wide;
        const char* line;
    } cases[] = {
        {"Data/MG_R4_kam1", false,
         "[SKRADANIE] Data/MG_R4_kam1: no crossing is known by the name mg_r4_kam1; skipping the crossing"},
        {"Data/MG_R2_podwieza", true,
         "[SKRADANIE] Data/MG_R2_podwieza_169: the board lacks the controls Zelka3; skipping the crossing"},
        {"Data/MG_R1_skr1", true, "[SKRADANIE] Data/MG_R1_skr1_169: no board screen; skipping the crossing"},
    };
    for (const auto& c : cases) {
        Skradanie game;
        mgtest::expectSkipped(game, c.main, c.wide, c.line);
    }
}

TEST_F(SkradanieRun, AMusicSwitchGoesOnWhileTheCrossingRuns) {
    start("Data/MG_R1_skr1");
    EXPECT_TRUE(mgtest::musicSwitchGoesOnWhileRunning(game_));
}
