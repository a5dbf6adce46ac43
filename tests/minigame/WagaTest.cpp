// The balance scale in a real window: figures carried from the shelf to the pans and the bar pressed
// through the input pipeline, judged by the minigame's state, its console lines and the pixels drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "MinigameHarness.h"
#include "ScreenBoardFixtures.h"
#include "content/PngWriter.h"
#include "game/minigame/Waga.h"
#include "support/CaptureStdout.h"

using RUV::Minigame::Waga;
using mgtest::addButton;
using mgtest::addPicture;
using qfcontent::argb;

namespace {

// Figure n uses colour n-1 everywhere: its shelf button, its pan pictures in all three rows and
// its cursor disc.
constexpr qfcontent::Argb kFigureColours[6] = {argb(255, 230, 40, 40),  argb(255, 40, 200, 60),
                                               argb(255, 50, 80, 230),  argb(255, 240, 220, 40),
                                               argb(255, 200, 60, 220), argb(255, 40, 220, 220)};
constexpr qfcontent::Argb kGround = argb(255, 30, 30, 40), kPan = argb(255, 120, 120, 120),
                          kLevel = argb(255, 150, 100, 50), kTipped = argb(255, 250, 150, 0),
                          kBar = argb(255, 200, 200, 200), kBarOff = argb(255, 60, 60, 60);
constexpr int kShelfY = 600, kPanY = 400, kBarX = 860, kBarY = 100;
// Where pan p shows its figure: level, tipped left and tipped right, each on a row of its own.
constexpr int kLevelRow = 450, kLeftRow = 490, kRightRow = 530;
// There is one cursor file per figure, in figure order, and each is written into the board folder
// as a disc of that figure's colour.
const char* const kCursorFiles[6] = {"normal___f3ddd2cd.png", "normal___63cef8fd.png", "normal___f1f0b436.png",
                                     "normal___f4973c26.png", "normal___1a0ce9f6.png", "normal___99787d93.png"};

// Columns run 60, 180 and 300 on the left and, after an extra 60 gap, 480, 600 and 720 on the
// right. Every piece in a column is 80 wide, so +40 is its centre.
int columnX(int n) { return 60 + 120 * (n - 1) + (n > 3 ? 60 : 0); }

// The shelf of six figures, six pans, the beam in three tilts, the pan-and-figure pictures of every
// tilt and the bar; `leave` names controls the board goes without.
qfcontent::ArtFolder board(const std::vector<std::string>& leave = {}) {
    const auto kept = [&](const std::string& name) { return std::find(leave.begin(), leave.end(), name) == leave.end(); };
    qfcontent::ArtFolder f(1024, 768);
    addPicture(f, "ground", 0, 0, mgtest::solid(1024, 768, kGround));
    // The three beam pictures cover rows 320 to 380 between them; the tests judge the tilt by
    // which of them the screens report hidden, not by pixels.
    addPicture(f, "normal", 60, 360, mgtest::solid(860, 20, kLevel));
    addPicture(f, "left", 60, 340, mgtest::solid(860, 20, kTipped));
    addPicture(f, "right", 60, 320, mgtest::solid(860, 20, kTipped));
    for (int n = 1; n <= 6; ++n) {
        const std::string k = std::to_string(n);
        if (kept(k)) addButton(f, k, columnX(n), kShelfY, 80, 80, kFigureColours[n - 1], kFigureColours[n - 1]);
        if (kept("scale" + k)) addButton(f, "scale" + k, columnX(n), kPanY, 80, 40, kPan, kPan);
        // For pan 2 and figure 5 these are 2_5 at row 450, left2_5 at 490 and right2_5 at 530. All
        // 108 pictures are added whatever `leave` says.
        for (int figure = 1; figure <= 6; ++figure) {
            const std::string at = k + "_" + std::to_string(figure);
            const qfcontent::Image picture = mgtest::solid(80, 30, kFigureColours[figure - 1]);
            addPicture(f, at, columnX(n), kLevelRow, picture);
            addPicture(f, "left" + at, columnX(n), kLeftRow, picture);
            addPicture(f, "right" + at, columnX(n), kRightRow, picture);
        }
    }
    // The bar's second colour is what a disabled bar shows, as the five-pan test reads kBarOff at
    // its centre.
    if (kept("bar")) addButton(f, "bar", kBarX, kBarY, 100, 60, kBar, kBarOff);
    return f;
}

class WagaRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The board goes to the lowercase data/MG_R3_waga folder, and the cursor files go beside
        // it.
        mgtest::writeBoard("data/MG_R3_waga", board());
        for (int k = 0; k < 6; ++k) {
            ASSERT_TRUE(qfcontent::writePng(mgtest::dataRoot() + "/data/MG_R3_waga/" + kCursorFiles[k],
                                            mgtest::disc(40, kFigureColours[k])));
        }
        mgtest::addLanguageSection("mg_r3_waga", {{"title", "Scale"}});
    }
    void TearDown() override {
        if (started_) game_.destroy();
    }
    void start() {
        // The text given as main has nothing to do with the board, which still loads from
        // data/MG_R3_waga.
        mgtest::Run run{.main = "anything at all"};
        game_.start(run.args());
        started_ = true;
        ASSERT_TRUE(mgtest::runUntilBoardShown(game_));
        mgtest::closeHelp(game_);
    }
    // The screen reports a button's click at the update after the one that saw the release.
    void clickBoard(int x, int y) {
        mgtest::click(game_, x, y);
        mgtest::frame(game_);
    }
    void pick(int figure) { clickBoard(columnX(figure) + 40, kShelfY + 40); }
    void clickPan(int pan) { clickBoard(columnX(pan) + 40, kPanY + 20); }
    // Each figure is picked from the shelf and dropped on its pan in pan order, so pans[p-1] ends
    // up on pan p when every pan starts empty.
    void arrange(const std::array<int, 6>& figures) {
        for (int p = 1; p <= 6; ++p) {
            pick(figures[p - 1]);
            clickPan(p);
        }
    }
    // With nothing in hand, a click on an occupied pan takes its figure back to the shelf, so six
    // clicks empty every pan.
    void emptyPans() {
        for (int p = 1; p <= 6; ++p) clickPan(p);
    }
    void pressBar() { clickBoard(kBarX + 50, kBarY + 30); }
    // Reads the centre of the 80 x 30 picture in the given row.
    bool panShows(const std::vector<uint32_t>& screen, int pan, int row, int figure) {
        return mgtest::looks(mgtest::pixel(screen, columnX(pan) + 40, row + 15), kFigureColours[figure - 1]);
    }

    Waga game_;
    bool started_ = false;
};

} // namespace

TEST_F(WagaRun, TheBalanceTipsToTheHeavierSideLevelsAgainAndSolvesOnEqualWeights) {
    start();
    const struct {
        std::array<int, 6> pans;
        const char* line;
        int row;
        const char* beam;
    } cases[] = {
        {{4, 5, 6, 1, 2, 3}, "- PRAWO CIEZEJ! - 65:75\n", kRightRow, "right"},
        {{2, 6, 4, 1, 3, 5}, "- LEWO CIEZEJ! - 82:58\n", kLeftRow, "left"},
    };
    // Each tipped case is weighed, checked, levelled and emptied before the next, so the next one
    // starts from bare pans.
    for (const auto& c : cases) {
        arrange(c.pans);
        // Without a full balance the bar is disabled, and the press below would weigh nothing.
        ASSERT_TRUE(game_.balance().full());
        qftest::CaptureStdout out;
        pressBar();
        EXPECT_NE(out.text().find(c.line), std::string::npos) << c.line;
        EXPECT_TRUE(game_.tilted());
        EXPECT_FALSE(game_.isFinished());
        auto screen = mgtest::grab(game_);
        for (int p = 1; p <= 6; ++p) {
            EXPECT_TRUE(panShows(screen, p, c.row, c.pans[p - 1])) << c.beam << " pan " << p;
            EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, columnX(p) + 40, kLevelRow + 15), kGround));
            EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, columnX(p) + 40, kPanY + 20), kGround))
                << "the pans are hidden while the balance is tipped";
        }
        // The beam is judged through the screens: the tipped beam picture is shown and the level
        // one hidden.
        EXPECT_FALSE(game_.screens()->isHidden(std::string("MG_R3_waga/") + c.beam));
        EXPECT_TRUE(game_.screens()->isHidden("MG_R3_waga/normal"));

        qftest::CaptureStdout level;
        // A second press while tipped levels the beam again and shows each figure back on the
        // level row.
        pressBar();
        EXPECT_NE(level.text().find("Wracamy do poziomu ziom!\n"), std::string::npos);
        EXPECT_FALSE(game_.tilted());
        screen = mgtest::grab(game_);
        for (int p = 1; p <= 6; ++p) EXPECT_TRUE(panShows(screen, p, kLevelRow, c.pans[p - 1])) << "pan " << p;
        emptyPans();
        for (int p = 1; p <= 6; ++p) EXPECT_EQ(game_.balance().pan(p), 0);
    }
    // Figures 1, 2 and 3 on the left pans in a different order still weigh 70:70, and that level
    // weighing both solves and finishes the run.
    arrange({3, 1, 2, 6, 4, 5});
    qftest::CaptureStdout out;
    pressBar();
    EXPECT_NE(out.text().find("- ROWNO! - 70:70\n"), std::string::npos);
    EXPECT_TRUE(game_.solved());
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
}

TEST_F(WagaRun, FiguresGoFromShelfToHandToPanAndBack) {
    start();
    pick(2);
    EXPECT_EQ(game_.held(), 2);
    mgtest::pointerTo(500, 200);
    mgtest::frame(game_);
    auto screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, 500, 200), kFigureColours[1])) << "the figure in hand follows the pointer";
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, columnX(2) + 40, kShelfY + 40), kGround)) << "its shelf place is empty";
    // Picking 5 while holding 2 puts 2 back on its shelf, which the screens then report as not
    // hidden.
    pick(5);
    EXPECT_EQ(game_.held(), 5) << "a shelf click swaps the figure in hand";
    EXPECT_FALSE(game_.screens()->isHidden("MG_R3_waga/2"));
    clickPan(1);
    EXPECT_EQ(game_.balance().pan(1), 5);
    EXPECT_EQ(game_.held(), 0);
    pick(3);
    clickPan(1);
    EXPECT_EQ(game_.held(), 3) << "an occupied pan leaves the figure in hand";
    EXPECT_EQ(game_.balance().pan(1), 5);
    // Pan 2 is empty, so the 3 in hand goes there.
    clickPan(2);
    // Five pans full: the bar stays off and pressing it weighs nothing.
    for (int p = 3; p <= 5; ++p) {
        // Figures 1, 2 and 4 go on pans 3, 4 and 5, leaving pans 1 to 5 holding 5, 3, 1, 2 and 4,
        // with figure 6 still on the shelf.
        const int figure = p == 3 ? 1 : p == 4 ? 2 : 4;
        pick(figure);
        clickPan(p);
    }
    EXPECT_FALSE(game_.balance().full());
    EXPECT_TRUE(game_.screens()->isDisabled("MG_R3_waga/bar"));
    qftest::CaptureStdout out;
    pressBar();
    EXPECT_EQ(out.text().find("CIEZEJ"), std::string::npos);
    EXPECT_FALSE(game_.tilted());
    screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, kBarX + 50, kBarY + 30), kBarOff));
    // A figure taken off its pan goes back to the shelf.
    clickPan(1);
    EXPECT_EQ(game_.balance().pan(1), 0);
    EXPECT_FALSE(game_.screens()->isHidden("MG_R3_waga/5"));
    screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, columnX(5) + 40, kShelfY + 40), kFigureColours[4]));
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, columnX(1) + 40, kLevelRow + 15), kGround));
}

TEST_F(WagaRun, TheHintOrTheLeavePopupEndsTheScale) {
    start();
    mgtest::useHint(game_);
    mgtest::frame(game_);
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.solved());
    game_.destroy();
    // Cleared so that TearDown destroys only the second run, which start() begins below.
    started_ = false;
    start();
    EXPECT_FALSE(game_.isFinished()) << "a new run starts afresh";
    mgtest::answerLeave(game_);
    EXPECT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }, 100));
    EXPECT_TRUE(game_.leaveRequested());
}

TEST(WagaBadBoards, ABoardThatIsMissingOrLacksControlsIsSkippedWithALine) {
    mgtest::dataRoot();
    const struct {
        const char* folder;
        std::vector<std::string> leave;
        const char* line;
    } cases[] = {
        {nullptr, {}, "no board screen"},
        {"data/MG_R3_waga_169", {"scale4", "bar"}, "lacks the controls scale4 bar"},
    };
    // The cases must run in this order: the first expects data/MG_R3_waga_169 not to exist yet,
    // and the second is what writes it.
    for (const auto& c : cases) {
        if (c.folder) mgtest::writeBoard(c.folder, board(c.leave));
        Waga game;
        qftest::CaptureStdout out;
        // Without a folder of its own the wide variant finds nothing; with one it finds it incomplete.
        mgtest::Run run{.main = "MG_R3_waga", .wide = true};
        game.start(run.args());
        // A single frame is enough for the skip line to print and the run to finish.
        mgtest::frame(game);
        EXPECT_NE(out.text().find(c.line), std::string::npos) << out.text();
        EXPECT_TRUE(game.isFinished());
        game.destroy();
    }
}

TEST_F(WagaRun, TheFigureInHandIsDrawnAboveTheInterface) {
    start();
    pick(2);
    ASSERT_EQ(game_.held(), 2);
    // Over the hint button: the figure, not the button, shows under the pointer.
    mgtest::pointerTo(mgtest::kHintX, mgtest::kHintY);
    mgtest::frame(game_);
    const auto screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, mgtest::kHintX, mgtest::kHintY), kFigureColours[1]));
}
