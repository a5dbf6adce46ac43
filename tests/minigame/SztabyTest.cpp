// The bars and mirrors in a real window: the four buttons clicked through the input pipeline, judged by
// the minigame's state, its console lines and the pixels of bars, marks and door.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MinigameHarness.h"
#include "ScreenBoardFixtures.h"
#include "game/minigame/Sztaby.h"
#include "support/CaptureStdout.h"

using RUV::Minigame::Sztaby;
using qfcontent::argb;

namespace {

// Every state has its own colour, so one pixel at the centre of a bar, mark or door tells which
// picture is drawn on top.
constexpr qfcontent::Argb kGround = argb(255, 30, 30, 40), kClosed = argb(255, 90, 90, 90),
                          kOpen = argb(255, 60, 200, 90), kRight = argb(255, 40, 240, 40),
                          kWrong = argb(255, 240, 40, 40), kButton = argb(255, 200, 160, 60),
                          kDoor = argb(255, 160, 90, 30);
constexpr int kBarY = 300, kMarkY = 520, kButtonY = 620, kDoorX = 900, kDoorY = 300;

// Bars sit 140 apart from x 60, so bar 6 is at 760; buttons sit 160 apart from 200, so button 4 is
// at 680. Both are 100 wide, so the +50 offsets used below land on their centres.
int barX(int bar) { return 60 + 140 * (bar - 1); }
int buttonX(int button) { return 200 + 160 * (button - 1); }

// Six bars in two pictures each, the right and wrong marks when `marks`, four buttons and the door;
// `leave` names controls the board goes without.
qfcontent::ArtFolder board(bool marks, const std::vector<std::string>& leave = {}) {
    const auto kept = [&](const std::string& name) { return std::find(leave.begin(), leave.end(), name) == leave.end(); };
    qfcontent::ArtFolder f(1024, 768);
    mgtest::addPicture(f, "ground", 0, 0, mgtest::solid(1024, 768, kGround));
    for (int k = 1; k <= Sztaby::kBars; ++k) {
        const std::string n = std::to_string(k);
        // The open and closed pictures of a bar share one place; which of them shows is what
        // expectBars reads.
        if (kept("open" + n)) mgtest::addPicture(f, "open" + n, barX(k), kBarY, mgtest::solid(100, 180, kOpen));
        if (kept("close" + n)) mgtest::addPicture(f, "close" + n, barX(k), kBarY, mgtest::solid(100, 180, kClosed));
        // Without marks, the ok and wrong pictures are not added at all, so the bars board has
        // none.
        if (!marks) continue;
        if (kept("ok" + n)) mgtest::addPicture(f, "ok" + n, barX(k), kMarkY, mgtest::solid(100, 40, kRight));
        if (kept("wrong" + n)) mgtest::addPicture(f, "wrong" + n, barX(k), kMarkY, mgtest::solid(100, 40, kWrong));
    }
    for (int b = 1; b <= Sztaby::kButtons; ++b) {
        const std::string n = std::to_string(b);
        if (kept(n)) mgtest::addButton(f, n, buttonX(b), kButtonY, 100, 60, kButton, kButton);
    }
    if (kept("door")) mgtest::addPicture(f, "door", kDoorX, kDoorY, mgtest::solid(100, 180, kDoor));
    return f;
}

// `main` is passed to the minigame as its argument, `print` is the banner expected on the console
// and `folder` is the path it reports. The bars' main lacks the Data/ prefix, yet the same Data
// folder is expected.
struct ArtSet {
    const char* main;
    bool mirrors;
    const char* print;
    const char* folder;
};
const ArtSet kBars{"MG_R1_sztaby", false, "\nMinigra - sztaby\n", "Data/MG_R1_sztaby"};
const ArtSet kMirrors{"Data/MG_R3_lustra", true, "\nMinigra - lustra\n", "Data/MG_R3_lustra"};

class SztabyRun : public ::testing::Test {
protected:
    // Both boards and their language sections are written once for the whole suite, before any
    // test starts a run.
    static void SetUpTestSuite() {
        mgtest::writeBoard("Data/MG_R1_sztaby", board(false));
        mgtest::writeBoard("Data/MG_R3_lustra", board(true));
        mgtest::addLanguageSection("mg_r1_sztaby", {{"title", "Bars"}});
        mgtest::addLanguageSection("mg_r3_lustra", {{"title", "Mirrors"}});
    }
    void TearDown() override {
        if (started_) game_.destroy();
    }
    // Starts the art set and waits until its board has faded in (and the bars' help is closed).
    std::string start(const ArtSet& set) {
        // The capture spans the start, the fade-in and the closing of the help, and its text is
        // returned for the console checks.
        qftest::CaptureStdout out;
        mgtest::Run run{.main = set.main};
        game_.start(run.args());
        started_ = true;
        EXPECT_TRUE(mgtest::runUntilBoardShown(game_));
        if (!set.mirrors) mgtest::closeHelp(game_);
        return out.text();
    }
    // The screen reports a button's click at the update after the one that saw the release.
    void press(int button) {
        mgtest::click(game_, buttonX(button) + 50, kButtonY + 30);
        mgtest::frame(game_);
    }
    // `open` is indexed by bar minus one and must hold kBars entries. Each bar is checked both in
    // the game state and at the centre pixel of its picture, and its mark only when the set has
    // marks.
    void expectBars(const std::vector<bool>& open, bool marks) {
        const auto screen = mgtest::grab(game_);
        for (int k = 1; k <= Sztaby::kBars; ++k) {
            EXPECT_EQ(game_.barOpen(k), open[k - 1]) << "bar " << k;
            EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, barX(k) + 50, kBarY + 90), open[k - 1] ? kOpen : kClosed))
                << "bar " << k;
            if (marks) {
                EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, barX(k) + 50, kMarkY + 20), open[k - 1] ? kRight : kWrong))
                    << "mark " << k;
            }
        }
    }
    bool doorShown() {
        return mgtest::looks(mgtest::pixel(mgtest::grab(game_), kDoorX + 50, kDoorY + 90), kDoor);
    }

    Sztaby game_;
    bool started_ = false;
};

} // namespace

TEST_F(SztabyRun, ButtonsOneThreeAndFourOpenEveryBarAndTheDoorThenAPressEnds) {
    for (const ArtSet& set : {kBars, kMirrors}) {
        SCOPED_TRACE(set.main);
        const std::string console = start(set);
        EXPECT_NE(console.find(set.print), std::string::npos) << console;
        EXPECT_NE(console.find(std::string("pdsPath sztaby: ") + set.folder + "\n"), std::string::npos);
        EXPECT_EQ(game_.mirrors(), set.mirrors);
        expectBars({false, false, false, false, false, false}, set.mirrors);
        EXPECT_FALSE(doorShown());

        // The expected states show what the buttons do. Button 2 opens bars 1, 2 and 6, and a
        // second press closes them again. From all closed, button 1 opens 1, 3, 4 and 5. Button 3
        // then changes 3, 5 and 6, and button 4 changes 2, 3 and 5, leaving all six open.
        press(2);
        expectBars({true, true, false, false, false, true}, set.mirrors);
        press(2);
        expectBars({false, false, false, false, false, false}, set.mirrors);
        press(1);
        expectBars({true, false, true, true, true, false}, set.mirrors);
        press(3);
        expectBars({true, false, false, true, false, true}, set.mirrors);
        EXPECT_FALSE(game_.solved());
        press(4);
        expectBars({true, true, true, true, true, true}, set.mirrors);
        EXPECT_TRUE(game_.solved());
        EXPECT_TRUE(doorShown());
        EXPECT_FALSE(game_.isFinished()) << "the door waits for the next press";

        // A press of button 2 after the door shows ends the run without a leave request.
        press(2);
        EXPECT_TRUE(game_.isFinished());
        EXPECT_FALSE(game_.leaveRequested());
        // The run is destroyed by hand and started_ cleared, so TearDown does not destroy it a
        // second time; the next set then starts a fresh game.
        game_.destroy();
        started_ = false;
    }
}

TEST_F(SztabyRun, TheHelpAtStartTakesThePointerUntilItIsClosed) {
    // The run is started here rather than through start(), which would close the help before the
    // press.
    mgtest::Run run{.main = kBars.main};
    game_.start(run.args());
    started_ = true;
    ASSERT_TRUE(mgtest::runUntil(game_, [&] {
        return game_.interface().paneState(RUV::SceneInterface::Help) == RUV::InterfacePane::Shown;
    }));
    press(1);
    EXPECT_FALSE(game_.barOpen(1)) << "a press under the open help box reaches only the interface";
    mgtest::click(game_, mgtest::kHelpCloseX, mgtest::kHelpCloseY);
    // This allows up to 200 frames for the help box to go away after its close button.
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return !game_.interface().modalOpen(); }, 200));
    press(1);
    EXPECT_TRUE(game_.barOpen(1));
}

TEST_F(SztabyRun, AHintSkipsTheBarsOnceTheMeterAllowsAndThePopupLeaves) {
    start(kMirrors);
    mgtest::click(game_, mgtest::kHintX, mgtest::kHintY);
    mgtest::frame(game_);
    EXPECT_FALSE(game_.isFinished()) << "the meter starts empty";
    mgtest::useHint(game_);
    mgtest::frame(game_);
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.solved());
    EXPECT_FALSE(game_.leaveRequested());
    // started_ stays true because the following start() sets it again, and TearDown then destroys
    // only that second run.
    game_.destroy();

    start(kBars);
    EXPECT_FALSE(game_.isFinished()) << "a new run starts afresh";
    expectBars({false, false, false, false, false, false}, false);
    mgtest::answerLeave(game_);
    // The leave must end the run within 100 frames and be reported as a leave request, not a win.
    EXPECT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }, 100));
    EXPECT_TRUE(game_.leaveRequested());
}

TEST(SztabyBadBoards, AMissingBoardOrMissingControlsSkipTheBarsWithALine) {
    mgtest::dataRoot();
    mgtest::writeBoard("Data/sztaby_without_door", board(false, {"door", "close3"}));
    mgtest::writeBoard("Data/MG_R3_lustra_169", board(true, {"ok5"}));
    const struct {
        const char* main;
        bool wide;
        const char* line;
    } cases[] = {
        {"Data/no_such_board", false, "[SZTABY] Data/no_such_board: no board screen; skipping the bars"},
        {"Data/sztaby_without_door", false, "the board lacks the controls door close3; skipping the bars"},
        {"MG_R3_lustra", true, "[SZTABY] Data/MG_R3_lustra_169: the board lacks the controls ok5"},
    };
    // Each case starts a fresh Sztaby and expects its line. The wide mirrors case resolves to the
    // _169 folder, which is written here without ok5.
    for (const auto& c : cases) {
        Sztaby game;
        mgtest::expectSkipped(game, c.main, c.wide, c.line);
    }
}

TEST_F(SztabyRun, AMusicSwitchGoesOnWhileTheBarsRun) {
    start(kBars);
    EXPECT_TRUE(mgtest::musicSwitchGoesOnWhileRunning(game_));
}
