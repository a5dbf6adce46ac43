// The camera desk in a real window: the keypad code and the desk buttons pressed through the input
// pipeline, judged by the minigame's state, its console lines and the pixels drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MinigameHarness.h"
#include "ScreenBoardFixtures.h"
#include "game/minigame/MonitorCode.h"
#include "game/minigame/Monitory.h"
#include "support/CaptureStdout.h"

using RUV::Minigame::kMonitorCode;
using RUV::Minigame::Monitory;
using qfcontent::argb;

namespace {

// Colours for the ground, a key up and pressed in, a progress mark, a stop mark, and a desk button
// live and dead.
constexpr qfcontent::Argb kGround = argb(255, 30, 30, 40), kKey = argb(255, 90, 110, 140),
                          kKeyIn = argb(255, 240, 210, 60), kMark = argb(255, 40, 220, 90),
                          kStopped = argb(255, 220, 40, 40), kDesk = argb(255, 200, 200, 200),
                          kDeskOff = argb(255, 70, 70, 70);
// One feed colour per camera, so the pixel at the feed spot tells which camera's frame is on top.
constexpr qfcontent::Argb kFeeds[4] = {argb(255, 230, 120, 40), argb(255, 40, 160, 230), argb(255, 170, 60, 210),
                                       argb(255, 120, 220, 120)};
constexpr int kFeedX = 500, kFeedY = 200, kStopY = 520, kDeskY = 640, kCombY = 120;
// Listed in the order deskX places them: index 0 at x 500, index 3 at x 830.
const char* const kDeskButtons[] = {"lewo", "stop", "record", "prawo"};

// Keys lie three to a row: key 12 falls in column 2 of row 3, at (260, 500).
int keyX(int n) { return 60 + (n - 1) % 3 * 100; }
int keyY(int n) { return 200 + (n - 1) / 3 * 100; }
int combX(int k) { return 60 + (k - 1) * 70; }
int stopX(int k) { return kFeedX + (k - 1) * 100; }
int deskX(int i) { return kFeedX + i * 110; }

// The keypad, the progress marks, four feeds on one spot with a stop mark each, and the desk
// buttons; `leave` names controls the board goes without.
qfcontent::ArtFolder desk(const std::vector<std::string>& leave = {}) {
    const auto kept = [&](const std::string& name) {
        // A control is kept unless its name is in leave: {"3", "record"} drops key 3 and the
        // record button.
        for (const std::string& gone : leave)
            if (gone == name) return false;
        return true;
    };
    qfcontent::ArtFolder f(1024, 768);
    mgtest::addPicture(f, "ground", 0, 0, mgtest::solid(1024, 768, kGround));
    for (int n = 1; n <= Monitory::kKeys; ++n) {
        // Keys are named by their number. Their second colour is the one the tests read while a
        // key is pressed in; for desk buttons it is the dead colour.
        if (kept(std::to_string(n))) mgtest::addButton(f, std::to_string(n), keyX(n), keyY(n), 80, 80, kKey, kKeyIn);
    }
    for (int k = 1; k <= Monitory::kCameras; ++k) {
        mgtest::addPicture(f, "comb" + std::to_string(k), combX(k), kCombY, mgtest::solid(50, 40, kMark));
        // All feeds share one spot, so the colour there depends on which frames are hidden.
        mgtest::addPicture(f, "frame" + std::to_string(k), kFeedX, kFeedY, mgtest::solid(400, 280, kFeeds[k - 1]));
        mgtest::addPicture(f, "stop" + std::to_string(k), stopX(k), kStopY, mgtest::solid(80, 40, kStopped));
    }
    for (int i = 0; i < 4; ++i) {
        if (kept(kDeskButtons[i])) mgtest::addButton(f, kDeskButtons[i], deskX(i), kDeskY, 100, 60, kDesk, kDeskOff);
    }
    return f;
}

class MonitoryRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mgtest::writeBoard("Data/MG_R4_monitor", desk());
        mgtest::addLanguageSection("mg_r4_monitor", {{"title", "Desk"}});
    }
    void TearDown() override {
        if (started_) game_.destroy();
    }
    void start() {
        // The desk has one board whatever the story line names.
        mgtest::Run run{.main = "MG_somewhere_else"};
        game_.start(run.args());
        started_ = true;
        // After the board is shown, the help box that opened at the start is closed so that clicks
        // reach the board.
        ASSERT_TRUE(mgtest::runUntilBoardShown(game_));
        mgtest::closeHelp(game_);
    }
    // The screen reports a button's click at the update after the one that saw the release.
    void clickBoard(int x, int y) {
        mgtest::click(game_, x, y);
        // The extra frame is the update at which the screen reports the click.
        mgtest::frame(game_);
    }
    void pressKey(int n) { clickBoard(keyX(n) + 40, keyY(n) + 40); }
    void pressDesk(const char* button) {
        // Only the button whose name matches is clicked; an unknown name clicks nothing.
        for (int i = 0; i < 4; ++i)
            if (std::string(kDeskButtons[i]) == button) clickBoard(deskX(i) + 50, kDeskY + 30);
    }
    // A key that is pressed in reads as disabled, under an element name made of the folder and the
    // key number.
    bool keyIn(int n) { return game_.screens()->isDisabled("MG_R4_monitor/" + std::to_string(n)); }
    bool shows(const std::vector<uint32_t>& screen, int x, int y, qfcontent::Argb colour) {
        return mgtest::looks(mgtest::pixel(screen, x, y), colour);
    }
    void enterCode() {
        for (int key : kMonitorCode) pressKey(key);
        // One more frame after the last key lets the entry be judged.
        mgtest::frame(game_);
    }

    Monitory game_;
    bool started_ = false;
};

} // namespace

TEST_F(MonitoryRun, TheCodeOpensTheDeskAndStoppingEveryCameraEndsIt) {
    start();
    // The art folder is the fixed desk folder, even though the run named another.
    EXPECT_EQ(game_.art(), "MG_R4_monitor");
    qftest::CaptureStdout out;
    for (int i = 0; i < 4; ++i) {
        pressKey(kMonitorCode[i]);
        EXPECT_TRUE(keyIn(kMonitorCode[i])) << "key " << kMonitorCode[i] << " stays pressed in";
        const auto screen = mgtest::grab(game_);
        for (int k = 1; k <= 4; ++k) {
            // After the key with index i, the first i + 1 progress marks show and the rest do not.
            EXPECT_EQ(shows(screen, combX(k) + 25, kCombY + 20, kMark), k <= i + 1) << "mark " << k << " after key " << i + 1;
        }
        // Desk button index 1 ("stop") keeps its dead colour while the code is incomplete.
        EXPECT_TRUE(shows(screen, deskX(1) + 50, kDeskY + 30, kDeskOff)) << "the desk stays dead";
    }
    for (int n = 0; n < 3; ++n) mgtest::frame(game_);
    EXPECT_TRUE(game_.codeAccepted());
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "codeok"), 1);
    // One keypad2 sound for each of the four keys, one codeok and no keypadwrong.
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "keypad2"), 4);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "keypadwrong"), 0);
    for (int n = 1; n <= Monitory::kKeys; ++n) EXPECT_TRUE(keyIn(n)) << "the keypad goes dead: " << n;
    auto screen = mgtest::grab(game_);
    EXPECT_TRUE(shows(screen, kFeedX + 200, kFeedY + 140, kFeeds[0])) << "camera 1's feed";
    EXPECT_TRUE(shows(screen, deskX(1) + 50, kDeskY + 30, kDesk)) << "the desk comes alive";

    // Stepping round the cameras both ways; exactly one feed is shown after each step.
    const struct {
        const char* button;
        int camera;
    } steps[] = {{"lewo", 4}, {"prawo", 1}, {"prawo", 2}, {"prawo", 3}, {"prawo", 4}, {"prawo", 1}, {"lewo", 4}};
    // lewo from camera 1 wraps to 4 and prawo from 4 wraps to 1; each other press moves one
    // camera.
    for (const auto& step : steps) {
        pressDesk(step.button);
        EXPECT_EQ(game_.camera(), step.camera) << step.button;
        mgtest::frame(game_);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(game_.screens()->isHidden("MG_R4_monitor/frame" + std::to_string(k)), k != step.camera);
        screen = mgtest::grab(game_);
        EXPECT_TRUE(shows(screen, kFeedX + 200, kFeedY + 140, kFeeds[step.camera - 1])) << step.camera;
    }
    // Camera 4 stopped and started again, then the others stopped: the fourth stop ends the desk.
    pressDesk("stop");
    mgtest::frame(game_);
    // The last step left camera 4 current, so this stop acts on it and its stop mark shows.
    EXPECT_FALSE(game_.recording(4));
    EXPECT_TRUE(shows(mgtest::grab(game_), stopX(4) + 40, kStopY + 20, kStopped));
    pressDesk("record");
    mgtest::frame(game_);
    EXPECT_TRUE(game_.recording(4));
    EXPECT_TRUE(shows(mgtest::grab(game_), stopX(4) + 40, kStopY + 20, kGround)) << "its stop mark goes again";
    // Each camera is reached by pressing prawo until it is current: from 4 that is 1, then 3, then
    // 2.
    for (int camera : {1, 3, 2}) {
        while (game_.camera() != camera) pressDesk("prawo");
        pressDesk("stop");
        EXPECT_FALSE(game_.isFinished()) << "camera 4 still records";
    }
    // From camera 2, two presses of prawo reach 4, and its stop is the fourth that ends the desk.
    pressDesk("prawo");
    pressDesk("prawo");
    EXPECT_EQ(game_.camera(), 4);
    pressDesk("stop");
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
}

TEST_F(MonitoryRun, AWrongKeyReleasesTheKeypadWithAWarningAndALine) {
    start();
    // A wrong first key, key 12 (never part of the code) after two right ones, and a key of the code
    // pressed out of its turn.
    const struct {
        std::vector<int> right;
        int wrong;
    } cases[] = {{{}, kMonitorCode[0] % 11 + 1}, {{kMonitorCode[0], kMonitorCode[1]}, 12},
                 {{kMonitorCode[0]}, kMonitorCode[2]}};
    // In the first case, a first code key of 3 gives 3 % 11 + 1 = 4; the formula never gives back
    // the key it starts from.
    for (const auto& c : cases) {
        for (int key : c.right) pressKey(key);
        // Each case starts from an empty entry, so the right keys leave the index at their count.
        ASSERT_EQ(game_.codeIndex(), static_cast<int>(c.right.size()));
        qftest::CaptureStdout out;
        pressKey(c.wrong);
        EXPECT_EQ(game_.codeIndex(), 0) << c.wrong;
        // A wrong key releases every key, including those pressed rightly before it.
        for (int n = 1; n <= Monitory::kKeys; ++n) EXPECT_FALSE(keyIn(n)) << "every key is released: " << n;
        const std::string console = out.text();
        const std::size_t press = console.find("sound tag:keypad2\n"), warning = console.find("sound tag:keypadwrong\n");
        ASSERT_NE(press, std::string::npos);
        ASSERT_NE(warning, std::string::npos);
        // Compares the first occurrence of each sound in the console output.
        EXPECT_LT(press, warning) << "the key sounds first, then the warning";
        const auto& lines = game_.interface().dialogQueue().lines;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, u"Try again");
        // The text is the help-section line the harness loaded; it is queued with the speaker
        // "L4".
        EXPECT_EQ(lines.back().speaker, "L4");
        mgtest::settlePanes(game_);
        const auto screen = mgtest::grab(game_);
        // Point (500, 700) lies inside the dialog layer, which spans 212..912 by 600..760.
        EXPECT_TRUE(shows(screen, 500, 700, argb(255, 20, 60, 20))) << "the dialog box is open";
        for (int k = 1; k <= 4; ++k) EXPECT_TRUE(shows(screen, combX(k) + 25, kCombY + 20, kGround)) << "mark " << k;
        // While the dialog box is open the keypad does not react.
        pressKey(kMonitorCode[0]);
        EXPECT_FALSE(keyIn(kMonitorCode[0]));
        mgtest::click(game_, mgtest::kDialogCloseX, mgtest::kDialogCloseY);
        mgtest::settlePanes(game_);
        // The dialog must be closed and settled before the next case, or that case's key presses
        // would be ignored.
        ASSERT_FALSE(game_.interface().modalOpen());
    }
    enterCode();
    EXPECT_TRUE(game_.codeAccepted()) << "the entry starts again at the first key";
}

TEST_F(MonitoryRun, TheHintOrTheLeavePopupEndsTheDesk) {
    start();
    mgtest::useHint(game_);
    mgtest::frame(game_);
    EXPECT_TRUE(game_.isFinished());
    // The hint ends the run without the code being accepted.
    EXPECT_FALSE(game_.codeAccepted());
    game_.destroy();
    started_ = false;
    start();
    EXPECT_FALSE(game_.isFinished()) << "a new run starts afresh";
    EXPECT_EQ(game_.codeIndex(), 0);
    mgtest::answerLeave(game_);
    // The desk gets 100 frames to finish after the leave answer.
    EXPECT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }, 100));
    EXPECT_TRUE(game_.leaveRequested());
}

TEST(MonitoryBadBoards, ADeskThatIsMissingOrLacksControlsIsSkippedWithALine) {
    mgtest::dataRoot();
    // One case has no wide board and the other a wide board without key 3 and record; the expected
    // line lists the missing controls in that order.
    const struct {
        const char* folder;
        std::vector<std::string> leave;
        const char* line;
    } cases[] = {
        {nullptr, {}, "[MONITORY] Data/MG_R4_monitor_169: no board screen; skipping the camera desk"},
        {"Data/MG_R4_monitor_169", {"3", "record"}, "the board lacks the controls 3 record; skipping the camera desk"},
    };
    for (const auto& c : cases) {
        if (c.folder) {
            mgtest::writeBoard(c.folder, desk(c.leave));
        } else {
            // The folder is removed so this case holds whichever case or test wrote it before.
            mgtest::removeBoard("Data/MG_R4_monitor_169");
        }
        Monitory game;
        mgtest::expectSkipped(game, "MG_R4_monitor", true, c.line);
    }
}

TEST_F(MonitoryRun, AMusicSwitchGoesOnWhileTheDeskRuns) {
    start();
    EXPECT_TRUE(mgtest::musicSwitchGoesOnWhileRunning(game_));
}
