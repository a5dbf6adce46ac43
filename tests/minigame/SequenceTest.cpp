// The button sequence in a real window, in its three art sets: buttons pressed in order through the input
// pipeline, wrong presses, the demonstration, the grate and the safe's keys, judged by the minigame's
// state, its console lines and the pixels drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "MinigameHarness.h"
#include "ScreenBoardFixtures.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/SafeCombination.h"
#include "game/minigame/Sequence.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Window.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"

using RUV::Minigame::Sequence;
using qfcontent::argb;

namespace {

// The colours are all distinct, so one sampled pixel tells which picture is on top. kUp and kIn
// are the two faces of a button, up and pressed in. kDemo is the highlight strip, kGrateClosed and
// kGrateOpen are the two grate pictures, kKeys is the safe's keys and kOverlay is the overlay
// canvas.
constexpr qfcontent::Argb kGround = argb(255, 30, 30, 40), kUp = argb(255, 200, 160, 60),
                          kIn = argb(255, 80, 60, 20), kDemo = argb(255, 255, 255, 0),
                          kGrateClosed = argb(255, 100, 100, 110), kGrateOpen = argb(255, 10, 10, 10),
                          kKeys = argb(255, 250, 210, 40), kOverlay = argb(255, 255, 0, 255);
// Both the grate pictures and the keys sit at x=920. The tests sample the open grate at its centre
// (965,130) and the keys at theirs (965,250).
constexpr int kGrateX = 920, kGrateY = 60, kKeysX = 920, kKeysY = 220;

// Buttons run six to a row, 160 px apart from x=40. Button 1 is at x=40, button 6 at 840, and
// button 7 wraps back to 40. Button 9 is at 40+160*2 = 360.
int buttonX(int k) { return 40 + 160 * ((k - 1) % 6); }
// Buttons 1 to 6 lie on the row at y=240 and every later button on the row at y=420, so the
// corridor's twelve fill two rows of six.
int buttonY(int k) { return k <= 6 ? 240 : 420; }

// One art set: its board name, its button count, and whether it has a keys control to take once
// the grate is open.
struct Board {
    const char* art;
    int buttons;
    bool keys;
};
// The art name is both the board's path under Data/ and the prefix of every control name. It is
// also compared by pointer in start(), so these three constants are the only Boards the fixture
// passes around.
const Board kBricks{"MG_R1_cegly", 6, false}, kSafe{"MG_R4_sejf", 10, true}, kCorridor{"MG_R4_korytarz", 12, false};

// The buttons with their demonstration highlights, the grate, the safe's keys and the overlay canvas;
// `leave` names controls the board goes without.
qfcontent::ArtFolder board(const Board& b, const std::vector<std::string>& leave = {}) {
    // A name is kept when it is absent from leave, so the default empty list builds the full
    // board.
    const auto kept = [&](const std::string& name) { return std::find(leave.begin(), leave.end(), name) == leave.end(); };
    qfcontent::ArtFolder f(1024, 768);
    mgtest::addPicture(f, "ground", 0, 0, mgtest::solid(1024, 768, kGround));
    for (int k = 1; k <= b.buttons; ++k) {
        const std::string n = std::to_string(k);
        // Button k's control is named by its bare number and measures 100x80, so press() aims 50
        // px into it.
        if (kept(n)) mgtest::addButton(f, n, buttonX(k), buttonY(k), 100, 80, kUp, kIn);
        // Each highlight "demo<k>" is a 100x20 strip over the top of its button. The tests
        // therefore sample highlights 10 px down and button faces 50 px down.
        if (kept("demo" + n)) mgtest::addPicture(f, "demo" + n, buttonX(k), buttonY(k), mgtest::solid(100, 20, kDemo));
    }
    // The open grate is added on every board, so leave can only drop krata_closed, a numbered
    // button, a demo<k> highlight or keys.
    mgtest::addPicture(f, "krata_opened", kGrateX, kGrateY, mgtest::solid(90, 140, kGrateOpen));
    if (kept("krata_closed")) mgtest::addPicture(f, "krata_closed", kGrateX, kGrateY, mgtest::solid(90, 140, kGrateClosed));
    // Keys are added only to a board whose keys flag is set, with the same colour on both faces.
    if (b.keys && kept("keys")) mgtest::addButton(f, "keys", kKeysX, kKeysY, 90, 60, kKeys, kKeys);
    // The overlay layer lies at (0,700) inside a canvas group. The first test checks that it is
    // drawn at the screen's centre, and that (20,720) still shows the ground.
    f.beginGroup("<canvas name=overlay>");
    f.addLayer("overlay.png", "<canvas>", 0, 700, mgtest::solid(40, 40, kOverlay));
    f.endGroup();
    return f;
}

// Runs frames until `done` holds or `seconds` of wall time passed, for waits the minigame measures
// on the clock rather than in frames.
bool runFor(Sequence& game, const std::function<bool()>& done, int seconds) {
    // The wait is measured on steady_clock, not in frames, so a slow frame rate still gets the
    // full span. done is checked before every frame and once more after the deadline, so a
    // condition met by the last frame still counts.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        mgtest::frame(game);
    }
    return done();
}

class SequenceRun : public ::testing::Test {
protected:
    // All three boards and the language lines are written once for the whole suite. Each test then
    // starts its own run from them.
    static void SetUpTestSuite() {
        for (const Board& b : {kBricks, kSafe, kCorridor}) mgtest::writeBoard(std::string("Data/") + b.art, board(b));
        mgtest::addLanguageSection("mg_r1_cegly", {{"start_mg", "Some bricks are loose"}});
        mgtest::addLanguageSection("mg_r4_sejf", {{"title", "Safe"}});
        mgtest::addLanguageSection("mg_r4_korytarz", {{"title", "Corridor"}});
        mgtest::addLanguageSection("help", {{"jeszcze_raz", "Try again"}});
        // The front end keeps the "help" section loaded for the whole game.
        RUV::Minigame::LoadMinigameTexts("help");
    }
    void TearDown() override {
        // Only a started game is destroyed. Tests that destroy it themselves clear started_ so
        // TearDown leaves it alone.
        if (started_) game_.destroy();
    }
    // Joins the current board's art name and a control name, for example "MG_R1_cegly/demo3".
    std::string control(const std::string& name) const { return std::string(board_.art) + "/" + name; }
    // Starts the art set, waits for its board, and closes what it opens first: the bricks' line or the help.
    std::string start(const Board& b) {
        // board_ is set before the start so that control() and watchDemo() address this art set.
        board_ = b;
        // The capture begins before the start, so the returned text includes the minigame's
        // opening print.
        qftest::CaptureStdout out;
        mgtest::Run run{.main = std::string("Data/") + b.art};
        game_.start(run.args());
        started_ = true;
        EXPECT_TRUE(mgtest::runUntilBoardShown(game_));
        // This compares pointers. It matches because b is a copy of one of the three constants and
        // keeps its literal's pointer. Only the bricks open on a dialog line; the other two open
        // on the help.
        if (b.art == kBricks.art) {
            EXPECT_TRUE(waitForPane(RUV::SceneInterface::Dialog));
            EXPECT_EQ(lastLine(), u"Some bricks are loose");
            closeDialog();
        } else {
            mgtest::closeHelp(game_);
        }
        return out.text();
    }
    bool waitForPane(RUV::SceneInterface::PaneId pane) {
        // Waits for the pane to be fully Shown, not just sliding in, up to runUntil's limit of
        // 300.
        return mgtest::runUntil(game_, [&] { return game_.interface().paneState(pane) == RUV::InterfacePane::Shown; }, 300);
    }
    void closeDialog() {
        mgtest::click(game_, mgtest::kDialogCloseX, mgtest::kDialogCloseY);
        // Waits until no modal is open, so that the next click reaches the board instead of the
        // pane.
        EXPECT_TRUE(mgtest::runUntil(game_, [&] { return !game_.interface().modalOpen(); }, 300));
    }
    std::u16string lastLine() const {
        const auto& lines = game_.interface().dialogQueue().lines;
        // An empty queue yields an empty string, so a comparison against an expected line fails
        // instead of reading past the end.
        return lines.empty() ? u"" : lines.back().text;
    }
    void press(int k) { mgtest::click(game_, buttonX(k) + 50, buttonY(k) + 50); }
    // Stops a running demonstration with a press on the bare ground.
    void stopDemo() {
        // The demonstration may need several idle seconds to begin, so this allows up to 20. The
        // point (600,600) lies below both button rows and above the overlay, on bare ground.
        ASSERT_TRUE(runFor(game_, [&] { return game_.demoRunning(); }, 20));
        mgtest::click(game_, 600, 600);
        // Checked right after the click, with no extra frame in between.
        EXPECT_FALSE(game_.demoRunning());
    }
    // Records which highlights a demonstration shows, in order, until it ends.
    std::vector<int> watchDemo() {
        // Every visible highlight is appended unless it equals the last one recorded, so a
        // highlight held over many frames counts once. Two highlights visible in the same frame
        // would be recorded in button order.
        std::vector<int> shown;
        runFor(game_, [&] {
            for (int k = 1; k <= board_.buttons; ++k) {
                if (!game_.screens()->isHidden(control("demo" + std::to_string(k))) && (shown.empty() || shown.back() != k))
                    shown.push_back(k);
            }
            // The loop ends when the demonstration stops or after 30 s; the highlights seen so far
            // are returned either way.
            return !game_.demoRunning();
        }, 30);
        return shown;
    }

    Sequence game_;
    // The bricks are the default until start() replaces them.
    Board board_ = kBricks;
    bool started_ = false;
};

} // namespace

TEST_F(SequenceRun, EachArtSetOpensToItsOrderAndEndsOnTheGrateOrTheKeys) {
    // The safe's expected order comes from kSafeCombination itself, not from a list written here.
    const std::vector<int> safe(RUV::Minigame::kSafeCombination.begin(), RUV::Minigame::kSafeCombination.end());
    const struct {
        Board board;
        const char* print;
        std::vector<int> order;
    } cases[] = {
        {kBricks, "\nMinigra - cegly\n", {1, 2, 3, 4, 5, 6}},
        {kSafe, "\nMinigra - sejf\n", safe},
        {kCorridor, "\nMinigra - korytarz\n", {4, 11, 2, 1, 6, 3, 7, 5, 8, 12, 10, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board.art);
        const std::string console = start(c.board);
        EXPECT_NE(console.find(c.print), std::string::npos);
        // order() ends in -1, and the entries before it must equal the case's order. For the
        // bricks that is {1,2,3,4,5,6,-1}.
        EXPECT_EQ(game_.order().back(), -1);
        EXPECT_EQ(std::vector<int>(game_.order().begin(), game_.order().end() - 1), c.order);
        // Only the corridor demonstrates without an idle wait, and its demonstration must walk all
        // twelve buttons of its order.
        if (c.board.art == kCorridor.art) {
            ASSERT_TRUE(runFor(game_, [&] { return game_.demoRunning(); }, 20)) << "the corridor demonstrates at once";
            EXPECT_EQ(watchDemo(), c.order);
        }
        // The presses begin only after the overlay has reached full alpha.
        ASSERT_TRUE(runFor(game_, [&] { return game_.overlayAlpha() == 255; }, 20));
        auto screen = mgtest::grab(game_);
        // (512,384) is the centre of the 1024x768 screen.
        EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, 512, 384), kOverlay)) << "the overlay is drawn centred";
        EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, 20, 720), kGround)) << "and not where its canvas lies";
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            press(c.order[i]);
            // A correct press leaves its button disabled at once.
            EXPECT_TRUE(game_.screens()->isDisabled(control(std::to_string(c.order[i])))) << "press " << i;
        }
        mgtest::frame(game_);  // the frame after the last press opens the grate
        screen = mgtest::grab(game_);
        // Every button of the order stays drawn pressed in, and the grate's centre shows the open
        // picture.
        for (int k : c.order) EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, buttonX(k) + 50, buttonY(k) + 50), kIn));
        EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, kGrateX + 45, kGrateY + 70), kGrateOpen));
        // The overlay fading to 0 does not by itself end the game.
        EXPECT_TRUE(runFor(game_, [&] { return game_.overlayAlpha() == 0; }, 20)) << "the overlay fades out";
        EXPECT_FALSE(game_.isFinished());
        // On the safe, a click on bare ground leaves the game running. It ends only after the keys
        // are clicked and frames run, with keysTaken set along the way. The other boards end on a
        // single ground click.
        if (c.board.keys) {
            EXPECT_TRUE(mgtest::looks(mgtest::pixel(mgtest::grab(game_), kKeysX + 45, kKeysY + 30), kKeys));
            mgtest::click(game_, 600, 600);
            EXPECT_FALSE(game_.isFinished()) << "only the keys end the safe";
            mgtest::click(game_, kKeysX + 45, kKeysY + 30);
            mgtest::frame(game_);
            EXPECT_TRUE(game_.keysTaken());
            mgtest::frame(game_);
        } else {
            mgtest::click(game_, 600, 600);
        }
        EXPECT_TRUE(game_.isFinished());
        EXPECT_FALSE(game_.leaveRequested());
        // Each case tears down its own run and clears started_, so the next case's start() and the
        // final TearDown begin from a destroyed game.
        game_.destroy();
        started_ = false;
    }
}

TEST_F(SequenceRun, AWrongPressReleasesEveryButtonWithAWarningLine) {
    start(kBricks);
    // The bricks' order starts with 1, so pressing 2 first is wrong. It brings the help's "Try
    // again" line, spoken by L1.
    press(2);
    EXPECT_TRUE(waitForPane(RUV::SceneInterface::Dialog));
    EXPECT_EQ(lastLine(), u"Try again");
    EXPECT_EQ(game_.interface().dialogQueue().lines.back().speaker, "L1");
    EXPECT_FALSE(game_.screens()->isDisabled(control("2"))) << "an out-of-order button does not stay in";
    closeDialog();
    // After the line is closed, 1 and then 2 go in, and button 2 stays drawn pressed.
    press(1);
    press(2);
    auto screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, buttonX(2) + 50, buttonY(2) + 50), kIn));
    // Pressing 4 skips 3. The index drops back to 0, and every button comes up again, including 1
    // and 2.
    press(4);
    EXPECT_TRUE(waitForPane(RUV::SceneInterface::Dialog));
    EXPECT_EQ(game_.index(), 0);
    screen = mgtest::grab(game_);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(game_.screens()->isDisabled(control(std::to_string(k)))) << k;
        EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, buttonX(k) + 50, buttonY(k) + 50), kUp)) << k;
    }
}

TEST_F(SequenceRun, FiveIdleSecondsStartTheDemonstrationAndAPressStopsIt) {
    // The capture covers both the start and the idle wait, so the demonstration's "DILEJ: " print
    // is caught.
    qftest::CaptureStdout out;
    start(kBricks);
    ASSERT_TRUE(runFor(game_, [&] { return game_.demoRunning(); }, 20));
    EXPECT_NE(out.text().find("DILEJ: "), std::string::npos);
    // Sampled 10 px down, inside button 1's 20 px highlight strip.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(mgtest::grab(game_), buttonX(1) + 50, buttonY(1) + 10), kDemo));
    EXPECT_EQ(watchDemo(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The demonstration does not count as presses, so the index stays at 0.
    EXPECT_EQ(game_.index(), 0);
    // Once the demonstration ends, button 6's strip shows the up face again, so the last highlight
    // has been hidden.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(mgtest::grab(game_), buttonX(6) + 50, buttonY(6) + 10), kUp));

    // stopDemo waits for the next demonstration to begin and stops it. After that every highlight
    // is hidden and presses count again.
    stopDemo();
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(game_.screens()->isHidden(control("demo" + std::to_string(k))));
    press(1);
    EXPECT_TRUE(game_.screens()->isDisabled(control("1"))) << "the board takes presses again";
}

TEST_F(SequenceRun, TheCorridorDemonstratesAgainAfterAWrongPress) {
    start(kCorridor);
    // The corridor demonstrates straight after the start, so it is stopped first to let the press
    // reach a button.
    stopDemo();
    // The corridor's order starts with 4, so 9 is wrong. This line comes from L4.
    press(9);
    EXPECT_TRUE(waitForPane(RUV::SceneInterface::Dialog));
    EXPECT_EQ(game_.interface().dialogQueue().lines.back().speaker, "L4");
    closeDialog();
    // The 3 s limit tells a restart on closing the line apart from the five-second idle start.
    EXPECT_TRUE(runFor(game_, [&] { return game_.demoRunning(); }, 3)) << "at once, not after five idle seconds";
}

TEST_F(SequenceRun, AHintOrTheLeavePopupEndsTheSequence) {
    start(kSafe);
    // A hint plus one frame ends the game without a leave request.
    mgtest::useHint(game_);
    mgtest::frame(game_);
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
    // started_ stays set, because the next start() sets it again.
    game_.destroy();
    // A second start on the same object must begin fresh: not finished, index 0.
    start(kSafe);
    EXPECT_FALSE(game_.isFinished());
    EXPECT_EQ(game_.index(), 0);
    mgtest::answerLeave(game_);
    // After the leave answer, the game finishes within runUntil's limit of 100 and reports the
    // leave.
    EXPECT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }, 100));
    EXPECT_TRUE(game_.leaveRequested());
    game_.destroy();
    started_ = false;
    // A run that names no variant skips itself before it loads the interface: the earlier run's
    // leave answer is not its own.
    mgtest::Run unknown{.main = "MG_R9_lochy"};
    game_.start(unknown.args());
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
    // started_ is already false, so TearDown does not destroy this game again.
    game_.destroy();
}

TEST(SequenceBadInput, AnUnknownVariantOrABadBoardSkipsTheSequenceWithALine) {
    mgtest::dataRoot();
    // The wide safe board lacks keys, demo3 and krata_closed. The expected line lists them as
    // krata_closed, demo3, keys, which is not the order given here.
    mgtest::writeBoard("Data/MG_R4_sejf_169", board(kSafe, {"keys", "demo3", "krata_closed"}));
    const struct {
        const char* main;
        bool wide;
        const char* line;
    } cases[] = {
        {"MG_R9_lochy", false, "[SEQUENCE] MG_R9_lochy names no button sequence; skipping it\n"},
        {"", false, "[SEQUENCE]  names no button sequence; skipping it\n"},
        {"MG_R1_cegly", true, "[SEQUENCE] Data/MG_R1_cegly_169: no board screen; skipping the button sequence\n"},
        {"Data/MG_R4_sejf", true,
         "[SEQUENCE] Data/MG_R4_sejf_169: the board lacks the controls krata_closed demo3 keys; skipping the button sequence\n"},
    };
    for (const auto& c : cases) {
        // Each case uses a fresh Sequence.
        Sequence game;
        mgtest::expectSkipped(game, c.main, c.wide, c.line);
    }
}

TEST_F(SequenceRun, AMusicSwitchGoesOnWhileTheSequenceRuns) {
    start(kSafe);
    EXPECT_TRUE(mgtest::musicSwitchGoesOnWhileRunning(game_));
}

// The last press of the order opens the grate while the pointer may still be held: only a fresh press
// afterwards ends the minigame.
TEST_F(SequenceRun, APointerStillHeldFromTheLastPressDoesNotEndTheGrate) {
    start(kBricks);
    // The presses start once the overlay is fully shown.
    ASSERT_TRUE(runFor(game_, [&] { return game_.overlayAlpha() == 255; }, 20));
    for (int k = 1; k < kBricks.buttons; ++k) press(k);
    const int last = kBricks.buttons;
    // The pointer is moved over button 6 and a frame runs, so the later press arrives at a pointer
    // already over the button.
    mgtest::pointerTo(buttonX(last) + 50, buttonY(last) + 50);
    mgtest::frame(game_);
    mgtest::pointerDown(buttonX(last) + 50, buttonY(last) + 50);
    // The grate counts as open when krata_opened is no longer hidden.
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return !game_.screens()->isHidden(control("krata_opened")); }, 60))
        << "the grate opens";
    // Thirty frames with the pointer still held, and five after its release, must not end the
    // game. Only the click on bare ground does.
    for (int n = 0; n < 30; ++n) mgtest::frame(game_);
    EXPECT_FALSE(game_.isFinished()) << "the held pointer is no new press";
    mgtest::pointerUp(buttonX(last) + 50, buttonY(last) + 50);
    for (int n = 0; n < 5; ++n) mgtest::frame(game_);
    EXPECT_FALSE(game_.isFinished());
    mgtest::click(game_, 600, 600);
    EXPECT_TRUE(game_.isFinished());
}

// In a wide display shape the logical screen is 576 high: the overlay sits in its middle, which the
// window shows at its own middle.
TEST_F(SequenceRun, InAWideLogicalScreenTheOverlayIsCentredOnItsHeight) {
    struct LogicalSize {
        // This sets the 1024x576 logical size for the test's scope and restores 1024x768 on
        // leaving it, even when an assertion returns early.
        LogicalSize() { Kest3::SetLogicalSize(1024, 576); }
        ~LogicalSize() { Kest3::SetLogicalSize(1024, 768); }
    } wide;
    // The game is started directly rather than through start(), so no help is closed. The limit of
    // 2000 covers the whole opening.
    board_ = kSafe;
    mgtest::Run run{.main = std::string("Data/") + kSafe.art};
    game_.start(run.args());
    started_ = true;
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.overlayAlpha() == 255; }, 2000));
    const auto screen = mgtest::grab(game_);
    // On failure, the sampled pixel is printed in hex.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, 512, 384), kOverlay)) << std::hex << mgtest::pixel(screen, 512, 384);
}

// The safe has ten buttons but a combination of four: its demonstration shows those four, 500 ms
// apart on the tests' own clock, and stops after the last of them.
TEST_F(SequenceRun, TheSafesDemonstrationWalksItsOwnCombination) {
    start(kSafe);
    // Each driven frame advances 50 ms, which also sets the tolerance of every timing check below.
    constexpr int64_t kStep = 50;
    // The fake clock starts 1 ms past the current time. Every drivenFrame then moves it on by
    // kStep.
    qftest::startFakeClock(Kest3::TimeMillis() + 1);
    std::vector<int> shown;
    std::vector<int64_t> sounds;
    int64_t stoppedAt = -1;
    bool seenRunning = false;
    // At most 12000/50 = 240 frames run, fewer once the demonstration has been seen running and
    // then stopped.
    for (int64_t now = 0; now < 12000 && stoppedAt < 0; now += kStep) {
        qftest::CaptureStdout out;
        mgtest::drivenFrame(game_, kStep);
        // Records the frame time of each frame whose console shows an "MGdemo" sound starting.
        if (mgtest::soundsStarted(out.text(), "MGdemo") > 0) sounds.push_back(now);
        for (int k = 1; k <= kSafe.buttons; ++k) {
            if (!game_.screens()->isHidden(control("demo" + std::to_string(k))) && (shown.empty() || shown.back() != k))
                shown.push_back(k);
        }
        seenRunning = seenRunning || game_.demoRunning();
        // stoppedAt is the first frame with no demonstration after one was seen running. The
        // frames before it began do not count.
        if (seenRunning && !game_.demoRunning()) stoppedAt = now;
    }
    qftest::stopFakeClock();
    const std::vector<int> combination(RUV::Minigame::kSafeCombination.begin(), RUV::Minigame::kSafeCombination.end());
    EXPECT_EQ(shown, combination);
    ASSERT_EQ(sounds.size(), 4u);
    // Sound n must come n*500 ms after the first, within one step. The fourth must come at 1500
    // ms, plus or minus 50.
    for (std::size_t n = 0; n < sounds.size(); ++n) EXPECT_NEAR(sounds[n] - sounds[0], 500 * int64_t(n), kStep) << n;
    ASSERT_GE(stoppedAt, 0);
    // The demonstration stops 2000 ms after the first sound, which is 500 ms after the fourth.
    EXPECT_NEAR(stoppedAt - sounds[0], 2000, kStep);
    EXPECT_EQ(game_.index(), 0);
    // After it ends, the index is still 0 and all ten highlights are hidden.
    for (int k = 1; k <= kSafe.buttons; ++k) EXPECT_TRUE(game_.screens()->isHidden(control("demo" + std::to_string(k)))) << k;
}
