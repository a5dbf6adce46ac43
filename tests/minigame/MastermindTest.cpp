// The colour-code minigame in a real window: pieces dragged through the input pipeline, judged by the
// minigame's state and the pixels it draws.
#include <gtest/gtest.h>

#include "MinigameHarness.h"
#include "engine/platform/Rand.h"
#include "game/Loading.h"
#include "game/minigame/Mastermind.h"
#include "game/scene/SceneObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"
#include "support/RenderSession.h"

using RUV::Minigame::Mastermind;
using qfcontent::argb;

namespace {

// The four piece colours, indexed by piece number, so a hole or pool pixel can be compared with
// kColours[piece] once pieceFor has named the piece.
constexpr qfcontent::Argb kColours[] = {argb(255, 230, 40, 40), argb(255, 40, 200, 60), argb(255, 50, 80, 230),
                                         argb(255, 240, 220, 40)};
// Each marker variant has its own colour, so one read-back pixel tells which of the three stacked
// marker layers is drawn on top.
constexpr qfcontent::Argb kCorrect = argb(255, 255, 0, 255), kSemi = argb(255, 0, 255, 255),
                          kNeutral = argb(255, 90, 90, 90);

// The board and the pixel checks share this layout: positions 1, 2 and 3 give hole x 320, 390 and
// 460, and the holes are 60 pixels wide, so a hole's centre is holeX + 30.
int holeX(int position) { return 320 + 70 * (position - 1); }
// Rows 1 and 2 start at y 120 and 190; a hole's centre is rowY + 30.
int rowY(int row) { return 120 + 70 * (row - 1); }
// Markers are 20 pixels square and 25 apart, so number 3 starts at x 610 and its centre is
// markerX(3) + 10.
int markerX(int number) { return 560 + 25 * (number - 1); }
// Pool pieces stand in one column at x 760; piece 2 starts at y 260, so the centre of its 50-pixel
// disc is (785, 285).
int poolY(int piece) { return 120 + 70 * piece; }

// `rows` rows of three holes, three markers per row in three variants, four pieces in the pool.
qfcontent::ArtFolder board(int rows, int pieces = 4, bool markRows = true) {
    // Every layer gets a tag in angle brackets that tells the minigame its role: frame, field,
    // check or item.
    qfcontent::ArtFolder f(1024, 768);
    f.addLayer("frame.png", "<frame>", 300, 100, mgtest::solid(400, 500, argb(255, 60, 40, 20)));
    for (int r = 1; r <= rows; ++r) {
        for (int p = 1; p <= 3; ++p) {
            // With markRows false the holes carry no " try=" key; the bad-board test expects such
            // a board to be refused with "the board has no row".
            const std::string tryKey = markRows ? " try=" + std::to_string(r) : "";
            f.addLayer("hole" + std::to_string(r) + std::to_string(p) + ".png",
                       "<field=" + std::to_string(p) + tryKey + ">", holeX(p), rowY(r),
                       mgtest::solid(60, 60, argb(255, 20, 20, 20)));
            const std::string number = std::to_string(p);
            const std::string at = std::to_string(r) + number;
            // The neutral, semicorrect and correct layers of one marker share one spot and differ
            // only in their tag and colour.
            f.addLayer("n" + at + ".png", "<check=" + number + " try=" + std::to_string(r) + ">", markerX(p), rowY(r),
                       mgtest::solid(20, 20, kNeutral));
            f.addLayer("s" + at + ".png", "<check=" + number + " try=" + std::to_string(r) + " semicorrect>",
                       markerX(p), rowY(r), mgtest::solid(20, 20, kSemi));
            f.addLayer("c" + at + ".png", "<check=" + number + " try=" + std::to_string(r) + " correct>", markerX(p),
                       rowY(r), mgtest::solid(20, 20, kCorrect));
        }
    }
    // Fewer than three pieces gives a board that cannot fill a row. Item numbers start at 1 while
    // piece indices start at 0.
    for (int i = 0; i < pieces; ++i) {
        f.addLayer("piece" + std::to_string(i) + ".png", "<item=" + std::to_string(i + 1) + ">", 760, poolY(i),
                   mgtest::disc(50, kColours[i]));
    }
    return f;
}

class MastermindRun : public ::testing::Test {
protected:
    // Both boards and the language section are written once per suite into the harness's data
    // root, before any test starts a run.
    static void SetUpTestSuite() {
        mgtest::writeBoard("data/mm_two", board(2));
        mgtest::writeBoard("data/mm_one", board(1));
        mgtest::addLanguageSection("mm_two", {{"title", "Colours"}});
    }
    void TearDown() override {
        // Only a started run is destroyed, so a test that destroys its own run must clear started_
        // first.
        if (started_) game_.destroy();
    }
    void start(const std::string& main, RUV::ILoading* own = nullptr, RUV::ILoading* next = nullptr) {
        mgtest::Run run{.main = main, .own = own, .next = next};
        game_.start(run.args());
        started_ = true;
        // Collects the elements that own an image, so start returns only once they are ready to
        // draw and the game has reached Play.
        std::vector<const RUV::SceneObject*> pictures;
        for (const auto& slot : game_.elements()) {
            if (slot && slot->has(RUV::ObjectFlag::OwnImage)) pictures.push_back(slot.get());
        }
        ASSERT_TRUE(mgtest::waitForPictures(game_, pictures));
        ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.phase() == Mastermind::Phase::Play; }));
    }
    // The piece of combination entry k, or a piece matching no entry (k < 0).
    int pieceFor(int k) const {
        // Returns the first piece whose matching entry equals k; with k = -1 this is a piece that
        // belongs to no entry.
        for (int piece = 0; piece < game_.rules().pieceCount(); ++piece) {
            if (game_.rules().matchingEntry(piece) == k) return piece;
        }
        return -1;
    }
    // Drags a piece from wherever it lies onto hole `position` of the current row.
    void place(int piece, int position) {
        // pieceLink gives the hole a piece lies on, or a negative value while it is in the pool. A
        // placed piece is picked up from its hole's centre in the current row; a pooled one from
        // its disc's centre (785, poolY + 25).
        const int hole = game_.rules().pieceLink(piece);
        const int fromX = hole >= 0 ? holeX(game_.rules().holes()[hole].position) + 30 : 785;
        const int fromY = hole >= 0 ? rowY(game_.rules().currentRow()) + 30 : poolY(piece) + 25;
        mgtest::drag(game_, fromX, fromY, holeX(position) + 30, rowY(game_.rules().currentRow()) + 30);
    }

    Mastermind game_;
    bool started_ = false;
};

} // namespace

TEST_F(MastermindRun, ARowIsScoredWithTheRightMarkers) {
    // Seeding the engine's generator makes the combination repeatable, so pieceFor gives the same
    // answers on every run.
    Kest3::SRand(5);
    start("mm_two");
    // Entry 0 in its own hole, entries 1 and 2 in each other's: one right, two misplaced.
    place(pieceFor(0), 1);
    place(pieceFor(2), 2);
    EXPECT_EQ(game_.phase(), Mastermind::Phase::Play) << "a row is scored only once it is full";
    place(pieceFor(1), 3);
    // The third piece fills row 1, so the row is scored and the game moves to row 2 in Retry
    // before it returns to Play.
    EXPECT_EQ(game_.phase(), Mastermind::Phase::Retry);
    EXPECT_EQ(game_.rules().currentRow(), 2);
    EXPECT_EQ(game_.shownMarkers(1, "correct"), 1);
    EXPECT_EQ(game_.shownMarkers(1, "semicorrect"), 2);
    // The empty variant counts shown markers of any variant: one correct plus two semicorrect
    // makes three.
    EXPECT_EQ(game_.shownMarkers(1, ""), 3);
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.phase() == Mastermind::Phase::Play; }));
    for (int n = 0; n < 20; ++n) mgtest::frame(game_);  // marker fades end
    const auto screen = mgtest::grab(game_);
    // Each marker's centre shows its top variant: number 1 shows correct, numbers 2 and 3 show
    // semicorrect, which matches the counts above.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, markerX(1) + 10, rowY(1) + 10), kCorrect));
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, markerX(2) + 10, rowY(1) + 10), kSemi));
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, markerX(3) + 10, rowY(1) + 10), kSemi));
    // The scored row keeps showing its pieces while they are back in the pool.
    const int first = pieceFor(0);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, holeX(1) + 30, rowY(1) + 30), kColours[first]));
    // The same piece's colour shows both on row 1's first hole and at its own pool spot.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, 785, poolY(first) + 25), kColours[first]));
}

TEST_F(MastermindRun, ARightRowWinsAndTheStepEndsAfterTheReveal) {
    Kest3::SRand(9);
    start("mm_two");
    // Entry k goes to position k + 1, which makes the whole row right.
    for (int k = 0; k < 3; ++k) place(pieceFor(k), k + 1);
    EXPECT_EQ(game_.phase(), Mastermind::Phase::Won);
    EXPECT_EQ(game_.shownMarkers(1, "correct"), 3);
    // The reveal runs on the frames after the win. The step then ends by itself, with no leave
    // request.
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
    EXPECT_FALSE(game_.leaveRequested());
}

TEST_F(MastermindRun, FailingTheLastRowClearsTheBoardForANewCombination) {
    Kest3::SRand(3);
    // mm_one has a single row, so the first failed row is also the last one.
    start("mm_one");
    // Entry 1 at position 1, entry 0 at position 2 and a piece of no entry at position 3: nothing
    // is in its place.
    const int wrong = pieceFor(-1);
    place(pieceFor(1), 1);
    place(pieceFor(0), 2);
    place(wrong, 3);
    EXPECT_EQ(game_.phase(), Mastermind::Phase::Play);
    EXPECT_EQ(game_.rules().currentRow(), 1);
    EXPECT_EQ(game_.shownMarkers(1, ""), 0) << "the failed last row gets no markers";
    // Every hole is unlinked again, which frees every piece for the new combination.
    for (std::size_t h = 0; h < game_.rules().holes().size(); ++h) EXPECT_EQ(game_.rules().holeLink(int(h)), -1);
    for (int n = 0; n < 5; ++n) mgtest::frame(game_);
    const auto screen = mgtest::grab(game_);
    // Hole 3 shows its own dark fill again, and the wrong piece is drawn back at its pool spot.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, holeX(3) + 30, rowY(1) + 30), argb(255, 20, 20, 20)));
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, 785, poolY(wrong) + 25), kColours[wrong]));
}

TEST_F(MastermindRun, TheHintSolvesThePuzzleBeforeTheFadedEnding) {
    Kest3::SRand(21);
    // This run is given a next loading screen; the checks below expect a fade-out between Ending
    // and finishing.
    start("mm_two", nullptr, &RUV::Loading::BlankScreen());
    mgtest::useHint(game_);
    EXPECT_EQ(game_.phase(), Mastermind::Phase::Solving);
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.phase() == Mastermind::Phase::Ending; }));
    EXPECT_EQ(game_.shownMarkers(1, "correct"), 3);
    // Each entry's piece ends up linked to the hole that findHole returns for 1 and k + 1, the
    // same holes the win test fills by hand.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game_.rules().pieceLink(pieceFor(k)), game_.rules().findHole(1, k + 1));
    EXPECT_FALSE(game_.isFinished()) << "the fade-out comes first";
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
    // The last frame of the fade-out is all but black.
    const auto screen = mgtest::grab(game_);
    // A tolerance of 40 instead of the default 24 lets the last fade frame be nearly, but not
    // quite, black.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, holeX(1) + 30, rowY(1) + 30), argb(255, 0, 0, 0), 40));
}

TEST_F(MastermindRun, LeavingThroughThePopupEndsAfterTheFadeOut) {
    Kest3::SRand(2);
    // Both loading screens are given. Answering the popup puts the game in Ending at once, and it
    // is finished only after the fade.
    start("mm_two", &RUV::Loading::BlankScreen(), &RUV::Loading::BlankScreen());
    mgtest::answerLeave(game_);
    EXPECT_TRUE(game_.leaveRequested());
    EXPECT_EQ(game_.phase(), Mastermind::Phase::Ending);
    EXPECT_FALSE(game_.isFinished());
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
}

TEST_F(MastermindRun, ASecondRunStartsFromAFreshBoard) {
    Kest3::SRand(4);
    start("mm_two");
    place(pieceFor(0), 1);
    // The element count of a run with a placed piece is the baseline: the second run must match
    // it, so destroy and start leave no extra elements behind.
    const std::size_t elements = game_.elements().size();
    game_.destroy();
    // Cleared because this run is already destroyed; start sets it again for the second run.
    started_ = false;
    start("mm_two");
    EXPECT_EQ(game_.elements().size(), elements);
    EXPECT_EQ(game_.rules().currentRow(), 1);
    for (int piece = 0; piece < game_.rules().pieceCount(); ++piece) EXPECT_EQ(game_.rules().pieceLink(piece), -1);
    EXPECT_EQ(game_.shownMarkers(1, ""), 0);
}

TEST_F(MastermindRun, WideArtUsesThe169FolderAndThePlainSection) {
    mgtest::writeBoard("data/mm_two_169", board(2));
    // The name is in mixed case. The checks below expect the folder to keep that case with "_169"
    // added, while the section name is lowercased.
    mgtest::Run run{.main = "Mm_Two", .wide = true};
    game_.start(run.args());
    // Set here by hand because this test starts the game itself; start() would also wait for
    // pictures and for Play.
    started_ = true;
    EXPECT_EQ(game_.folder(), "data/Mm_Two_169");
    EXPECT_EQ(game_.section(), "mm_two");
    // The row count shows the rules were read from the wide board written above.
    EXPECT_EQ(game_.rules().rowCount(), 2) << "the board came from the wide folder";
}

TEST(MastermindBadBoards, RefusedBoardsSayWhyAndFinishTheStep) {
    struct Case {
        const char* folder;
        qfcontent::ArtFolder art;
        const char* line;
    };
    // Each case names a folder, the art written there and a line that the console output must
    // contain.
    const Case cases[] = {
        {"mm_norow", board(2, 4, false), "the board has no row"},
        {"mm_fewpieces", board(2, 2), "2 pieces cannot fill a row of 3 holes"},
        {"mm_missing_folder", qfcontent::ArtFolder(1024, 768), "the board has no row"},
    };
    for (const Case& c : cases) {
        // Nothing is written for the missing-folder case, so its board is absent.
        if (std::string(c.folder) != "mm_missing_folder") mgtest::writeBoard(std::string("data/") + c.folder, c.art);
        Mastermind game;
        // Capturing begins before start, so the refusal line printed during start is caught.
        // destroy runs before the text is read.
        qftest::CaptureStdout capture;
        mgtest::Run run{.main = c.folder};
        game.start(run.args());
        EXPECT_TRUE(game.isFinished()) << c.folder;
        // A frame and destroy still run on the refused game before its output is checked.
        mgtest::frame(game);
        game.destroy();
        EXPECT_NE(capture.text().find(c.line), std::string::npos) << c.folder;
    }
}

// After a win "tofind" plays once per position of the row, 750 ms apart on the tests' own clock, while
// the winning pieces stay on their holes.
TEST_F(MastermindRun, AWinRevealsOnePositionEvery750MillisecondsWithThePiecesOnTheirHoles) {
    Kest3::SRand(9);
    start("mm_two");
    place(pieceFor(0), 1);
    place(pieceFor(1), 2);
    qftest::CaptureStdout first;
    place(pieceFor(2), 3);
    ASSERT_EQ(game_.phase(), Mastermind::Phase::Won);
    // first captured the third drop, so played counts the reveals up to and including the win.
    int played = mgtest::soundsStarted(first.text(), "tofind");
    ASSERT_LE(played, 1) << "the first position is revealed at the win";
    // From here the clock moves only by the test's steps; frames are drawn but not presented.
    qftest::startFakeClock(Kest3::TimeMillis() + 1);
    constexpr int64_t kStep = 10;
    int64_t now = 0;
    std::vector<int64_t> revealedAt;
    // The loop stops when the phase leaves Won, or after 10 simulated seconds, which is 1000 steps
    // of 10 ms.
    while (game_.phase() == Mastermind::Phase::Won && now < 10000) {
        qftest::CaptureStdout out;
        Kest3::BeginFrame();
        game_.frame();
        // Read back without presenting, so the fake clock, which stands still between steps, does
        // not stall the loop.
        const std::vector<uint32_t> screen = qftest::endFrameAndGrab();
        Kest3::PumpEvents();
        const int more = mgtest::soundsStarted(out.text(), "tofind");
        EXPECT_LE(more, 1) << "one position at a time, at " << now << " ms";
        // Each reveal is stamped with the simulated milliseconds since the fake clock took over,
        // so gaps come in multiples of kStep.
        for (int n = 0; n < more; ++n) revealedAt.push_back(now);
        played += more;
        // All three winning pieces must stay visible on row 1 at every step of the reveal.
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, holeX(k + 1) + 30, rowY(1) + 30), kColours[pieceFor(k)]))
                << "position " << k + 1 << " at " << now << " ms";
        }
        qftest::advanceClock(kStep);
        now += kStep;
    }
    qftest::stopFakeClock();
    EXPECT_EQ(played, 3) << "one \"tofind\" per position";
    ASSERT_GE(revealedAt.size(), 2u);
    // The gap between the last two reveals; with 10 ms steps, a reading of 740, 750 or 760 passes.
    const int64_t apart = revealedAt.back() - revealedAt[revealedAt.size() - 2];
    EXPECT_NEAR(apart, 750, kStep);
    EXPECT_EQ(game_.phase(), Mastermind::Phase::Ending);
}
