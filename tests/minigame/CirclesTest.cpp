// The four-rings minigame in a real window: clicks through the input pipeline turn rings and swap
// cells across ways; judged by the puzzle's cells and the colours drawn at each position.
#include <gtest/gtest.h>

#include "MinigameHarness.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Rand.h"
#include "game/Loading.h"
#include "game/minigame/Circles.h"
#include "game/scene/SceneObject.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"

using RUV::Minigame::Circles;
using RUV::Minigame::RingsPuzzle;
using qfcontent::argb;

namespace {

// expectScreenMatchesPuzzle expects the colour drawn at a position to be kHome[element / 4]; for
// example, element 9 shows kHome[2].
constexpr qfcontent::Argb kHome[] = {argb(255, 230, 40, 40), argb(255, 40, 200, 60), argb(255, 50, 80, 230),
                                      argb(255, 240, 220, 40)};
struct Xy {
    int x, y;
};
// Rings are numbered clockwise from the top-left: 0 at (400,250), 1 at (600,250), 2 at (600,450),
// 3 at (400,450).
constexpr Xy kRingCentre[] = {{400, 250}, {600, 250}, {600, 450}, {400, 450}};
// Each way lies midway between two neighbouring rings: way 0 between rings 0 and 1, way 1 between
// 1 and 2, way 2 between 2 and 3, way 3 between 3 and 0.
constexpr Xy kWayCentre[] = {{500, 250}, {600, 350}, {500, 450}, {400, 350}};
// Positions are numbered clockwise from the top-left, 45 pixels from the ring centre on each axis.
constexpr Xy kPositionOffset[] = {{-45, -45}, {45, -45}, {45, 45}, {-45, 45}};

Xy positionCentre(int ring, int position) {
    // For example, ring 2, position 3 gives (600 - 45, 450 + 45) = (555, 495).
    return {kRingCentre[ring].x + kPositionOffset[position].x, kRingCentre[ring].y + kPositionOffset[position].y};
}

struct Damage {
    // A dropRing of -1 matches no ring, so all four rings are kept.
    int dropRing = -1;        // leave this ring out
    std::string badKey;       // a layer with this key and a value outside 1..4
};

qfcontent::ArtFolder board(const Damage& damage = {}) {
    qfcontent::ArtFolder f(1024, 768);
    f.addLayer("table.png", "<table>", 250, 100, mgtest::solid(500, 500, argb(255, 50, 30, 20)));
    for (int r = 0; r < 4; ++r) {
        if (r == damage.dropRing) continue;
        // Tags number the rings from 1 to 4, one above the index used in these tests.
        f.addLayer("ring" + std::to_string(r) + ".png", "<circle=" + std::to_string(r + 1) + ">", kRingCentre[r].x - 80,
                   kRingCentre[r].y - 80, mgtest::solid(160, 160, argb(255, 120, 110, 100)));
    }
    for (int w = 0; w < 4; ++w) {
        f.addLayer("way" + std::to_string(w) + ".png", "<way=" + std::to_string(w + 1) + "a>", kWayCentre[w].x - 15,
                   kWayCentre[w].y - 15, mgtest::solid(30, 30, argb(255, 200, 200, 200)));
    }
    for (int p = 0; p < 4; ++p) {
        // Pictures for the elements are laid only at ring 0's positions, with element p coloured
        // kHome[p].
        const Xy c = positionCentre(0, p);
        f.addLayer("elem" + std::to_string(p) + ".png", "<elem=" + std::to_string(p + 1) + ">", c.x - 20, c.y - 20,
                   mgtest::solid(40, 40, kHome[p]));
    }
    if (!damage.badKey.empty()) {
        // The value 7 lies outside 1..4 for whichever key is named.
        f.addLayer("bad.png", "<" + damage.badKey + "=7>", 0, 300, mgtest::solid(10, 10, argb(255, 1, 1, 1)));
    }
    f.beginGroup("<xi=fx_spin>");
    f.addLayer("spin.png", "<image>", 900, 700, mgtest::solid(10, 10, argb(255, 255, 255, 255)));
    f.endGroup();
    f.addLayer("guard.png", "", 0, 0, qfcontent::Image(1, 1), false);
    return f;
}

class CirclesRun : public ::testing::Test {
protected:
    // Written once for the whole suite, since every fixture test uses the same undamaged board.
    static void SetUpTestSuite() {
        mgtest::writeBoard("data/rings", board());
        mgtest::addLanguageSection("rings", {{"title", "Rings"}});
    }
    void TearDown() override {
        if (started_) game_.destroy();
    }
    void start(RUV::ILoading* own = nullptr, RUV::ILoading* next = nullptr) {
        mgtest::Run run{.main = "rings", .own = own, .next = next};
        game_.start(run.args());
        started_ = true;
        // start() first waits for Play, then gives 60 more frames for the pictures.
        ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.state() == Circles::State::Play; }));
        for (int n = 0; n < 60; ++n) mgtest::frame(game_);  // the pictures arrive from the loader
    }
    void waitForPlay() {
        // Also returns in Celebrating or Ending, so the solving exchange does not leave it
        // waiting.
        ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.state() != Circles::State::Turning &&
                                                         game_.state() != Circles::State::Exchanging; }));
    }
    // The home ring whose colour shows at a position.
    int homeShownAt(const std::vector<uint32_t>& screen, int ring, int position) {
        const Xy c = positionCentre(ring, position);
        for (int h = 0; h < 4; ++h) {
            if (mgtest::looks(mgtest::pixel(screen, c.x, c.y), kHome[h])) return h;
        }
        // -1 when the pixel matches none of the four home colours.
        return -1;
    }
    void expectScreenMatchesPuzzle() {
        const auto screen = mgtest::grab(game_);
        for (int r = 0; r < 4; ++r) {
            for (int p = 0; p < 4; ++p) {
                EXPECT_EQ(homeShownAt(screen, r, p), game_.puzzle().elementAt(r, p) / 4) << "ring " << r << " pos " << p;
            }
        }
    }

    // Follows the solver's advice one click at a time up to the solving exchange.
    void solveByClicks() {
        // Capped at 200 moves. The loop stops when the solving exchange moves the state out of
        // Play.
        for (int moves = 0; moves < 200 && game_.state() == Circles::State::Play; ++moves) {
            const RingsPuzzle::Move move = game_.puzzle().solverMove();
            ASSERT_NE(move.kind, RingsPuzzle::Move::Kind::None);
            // A turn is clicked at the ring's centre, an exchange at the way's centre.
            const Xy at = move.kind == RingsPuzzle::Move::Kind::Turn ? kRingCentre[move.index] : kWayCentre[move.index];
            mgtest::click(game_, at.x, at.y);
            waitForPlay();
        }
        ASSERT_TRUE(game_.puzzle().solved());
    }

    Circles game_;
    bool started_ = false;
};

} // namespace

TEST_F(CirclesRun, ClickingARingTurnsItAQuarterTurn) {
    Kest3::SRand(12);
    start();
    expectScreenMatchesPuzzle();
    // A copy taken before the click, to compare against once the turn finishes.
    const RingsPuzzle before = game_.puzzle();
    mgtest::click(game_, kRingCentre[1].x, kRingCentre[1].y);
    // The state changes on the click itself, before any further frame.
    EXPECT_EQ(game_.state(), Circles::State::Turning);
    waitForPlay();
    for (int p = 0; p < 4; ++p) {
        // After a quarter turn, position p holds what was at p + 1. For example, position 3
        // receives position 0's element; ring 0 is untouched.
        EXPECT_EQ(game_.puzzle().elementAt(1, p), before.elementAt(1, (p + 1) % 4)) << p;
        EXPECT_EQ(game_.puzzle().elementAt(0, p), before.elementAt(0, p)) << p;
    }
    expectScreenMatchesPuzzle();
}

TEST_F(CirclesRun, ClickingAWaySwapsTheFacingCells) {
    Kest3::SRand(13);
    start();
    const RingsPuzzle before = game_.puzzle();
    mgtest::click(game_, kWayCentre[2].x, kWayCentre[2].y);
    EXPECT_EQ(game_.state(), Circles::State::Exchanging);
    waitForPlay();
    // Way 2: ring 2's left side against ring 3's right side.
    EXPECT_EQ(game_.puzzle().elementAt(2, 0), before.elementAt(3, 1));
    EXPECT_EQ(game_.puzzle().elementAt(2, 3), before.elementAt(3, 2));
    EXPECT_EQ(game_.puzzle().elementAt(3, 1), before.elementAt(2, 0));
    EXPECT_EQ(game_.puzzle().elementAt(3, 2), before.elementAt(2, 3));
    // A position not facing way 2 keeps its element.
    EXPECT_EQ(game_.puzzle().elementAt(2, 1), before.elementAt(2, 1));
    expectScreenMatchesPuzzle();
}

TEST_F(CirclesRun, SolvingByClicksCelebratesThenFadesOut) {
    Kest3::SRand(14);
    // A blank screen is passed as the next loading screen.
    start(nullptr, &RUV::Loading::BlankScreen());
    solveByClicks();
    EXPECT_EQ(game_.state(), Circles::State::Celebrating);
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.state() == Circles::State::Ending; }, 100000));
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
}

TEST_F(CirclesRun, AHintSolvesThePuzzleOnItsOwn) {
    Kest3::SRand(15);
    start();
    mgtest::useHint(game_);
    EXPECT_TRUE(game_.autoSolving());
    // Clicks are not taken while it solves.
    mgtest::click(game_, kRingCentre[0].x, kRingCentre[0].y);
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }, 20000));
    EXPECT_TRUE(game_.puzzle().solved());
}

// On the tests' own clock: one ring flashes per second, in order, each with "tofind" and an effect,
// and the fade-out starts seven seconds after the solving exchange.
TEST_F(CirclesRun, TheCelebrationFlashesTheRingsASecondApartAndEndsAfterSevenSeconds) {
    Kest3::SRand(14);
    start(nullptr, &RUV::Loading::BlankScreen());
    solveByClicks();
    ASSERT_EQ(game_.state(), Circles::State::Celebrating);
    // 20-millisecond steps, so each timing is checked to within one step.
    constexpr int64_t kStep = 20;
    // The fake clock starts one millisecond past the real time.
    qftest::startFakeClock(Kest3::TimeMillis() + 1);
    std::vector<int64_t> flashes;
    int64_t endedAt = -1;
    std::size_t effects = 0;
    for (int64_t now = 0; now < 10000 && endedAt < 0; now += kStep) {
        // A fresh capture for each frame, so the "tofind" sounds are counted frame by frame.
        qftest::CaptureStdout out;
        mgtest::drivenFrame(game_, kStep);
        const int played = mgtest::soundsStarted(out.text(), "tofind");
        EXPECT_LE(played, 1) << now;
        if (played > 0) {
            flashes.push_back(now);
            EXPECT_EQ(game_.effectCount(), effects + 1) << "one effect per flash, at " << now;
        }
        // The count is taken after every frame, so the next flash must add exactly one effect.
        effects = game_.effectCount();
        if (game_.state() == Circles::State::Ending) endedAt = now;
    }
    qftest::stopFakeClock();
    ASSERT_EQ(flashes.size(), 4u);
    // Expects flashes near 0, 1000, 2000 and 3000 milliseconds after the first one.
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(flashes[n] - flashes[0], 1000 * n, kStep) << "flash " << n;
    // Measured from the first flash.
    EXPECT_NEAR(endedAt - flashes[0], 7000, kStep);
}

// After a hint the solver plays alone: each move runs at double speed (a turn 100 ms, an exchange
// 175 ms, on the tests' own clock), every move is the solver's own although the player keeps clicking,
// and the solved puzzle fades out at once without a celebration.
TEST_F(CirclesRun, WhileTheHintSolvesClicksAreIgnoredAndMovesRunTwiceAsFast) {
    Kest3::SRand(15);
    start();
    mgtest::useHint(game_);
    ASSERT_TRUE(game_.autoSolving());
    // 5-millisecond steps bound every move's length to within 5 milliseconds.
    constexpr int64_t kStep = 5;
    qftest::startFakeClock(Kest3::TimeMillis() + 1);
    qftest::CaptureStdout out;
    RingsPuzzle predicted = game_.puzzle();
    int64_t moveStart = -1;
    int turns = 0, exchanges = 0;
    Circles::State last = game_.state();
    for (int64_t now = 0; now < 30000 && game_.state() != Circles::State::Ending; now += kStep) {
        // Alternates press and release on ring 3 each step, so a click reaches the game every
        // other frame.
        const bool press = (now / kStep) % 2 == 0;
        if (press) mgtest::pointerDown(kRingCentre[3].x, kRingCentre[3].y);
        else mgtest::pointerUp(kRingCentre[3].x, kRingCentre[3].y);
        // The advice is read before the frame in which the solver starts its next move.
        const RingsPuzzle::Move advice = game_.puzzle().solverMove();
        mgtest::drivenFrame(game_, kStep);
        const Circles::State state = game_.state();
        const bool moving = state == Circles::State::Turning || state == Circles::State::Exchanging;
        if (last == Circles::State::Play && moving) {
            moveStart = now;
            // The test expects the cells to change only when a move ends, so applying the advice
            // to them predicts the result.
            predicted = game_.puzzle();
            if (advice.kind == RingsPuzzle::Move::Kind::Turn) predicted.turn(advice.index);
            else predicted.exchange(advice.index);
        }
        if ((last == Circles::State::Turning || last == Circles::State::Exchanging) && !moving) {
            const int64_t span = now - moveStart;
            // For example, a turn started at 200 must end after 300 and no later than 305.
            const int64_t expected = last == Circles::State::Turning ? 100 : 175;
            EXPECT_GT(span, expected) << "move ending at " << now;
            EXPECT_LE(span, expected + kStep) << "move ending at " << now;
            (last == Circles::State::Turning ? turns : exchanges) += 1;
            // All 16 cells must equal the advised move's result, which shows that the clicks on
            // ring 3 changed nothing.
            for (int k = 0; k < 16; ++k) ASSERT_EQ(game_.puzzle().cell(k), predicted.cell(k)) << "the solver's move";
        }
        last = state;
    }
    // Releases the pointer in case the loop ended on a press.
    mgtest::pointerUp(kRingCentre[3].x, kRingCentre[3].y);
    qftest::stopFakeClock();
    EXPECT_GT(turns + exchanges, 0);
    EXPECT_GT(exchanges, 0);
    EXPECT_TRUE(game_.puzzle().solved());
    EXPECT_EQ(game_.state(), Circles::State::Ending) << "no celebration after a hint";
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "tofind"), 0);
    // No effects were made either, as no celebration took place.
    EXPECT_EQ(game_.effectCount(), 0u);
}

// A second run after a hint and a move shuffles anew and plays by hand again.
TEST_F(CirclesRun, ASecondRunStartsFresh) {
    // The same seed before both runs must give the same shuffled cells.
    Kest3::SRand(17);
    start();
    const RingsPuzzle fresh = game_.puzzle();
    mgtest::click(game_, kRingCentre[1].x, kRingCentre[1].y);
    waitForPlay();
    mgtest::useHint(game_);
    for (int n = 0; n < 5; ++n) mgtest::frame(game_);
    ASSERT_TRUE(game_.autoSolving());
    // Destroyed while the hint is still solving, so the second run shows that this auto-solving
    // state does not carry over.
    game_.destroy();
    started_ = false;
    Kest3::SRand(17);
    start();
    EXPECT_FALSE(game_.autoSolving());
    EXPECT_FALSE(game_.isFinished());
    for (int k = 0; k < 16; ++k) EXPECT_EQ(game_.puzzle().cell(k), fresh.cell(k)) << k;
    // Turn counts restart at zero for every ring.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(game_.puzzle().turnCount(r), 0) << r;
    const RingsPuzzle before = game_.puzzle();
    mgtest::click(game_, kRingCentre[0].x, kRingCentre[0].y);
    EXPECT_EQ(game_.state(), Circles::State::Turning) << "clicks are taken again";
    waitForPlay();
    EXPECT_EQ(game_.puzzle().elementAt(0, 0), before.elementAt(0, 1));
}

TEST_F(CirclesRun, LeavingThroughThePopupEndsAfterTheFadeOut) {
    Kest3::SRand(16);
    // Blank screens are passed both as the game's own loading screen and as the next one.
    start(&RUV::Loading::BlankScreen(), &RUV::Loading::BlankScreen());
    mgtest::answerLeave(game_);
    EXPECT_TRUE(game_.leaveRequested());
    // The answer moves the game to Ending at once.
    EXPECT_EQ(game_.state(), Circles::State::Ending);
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
}

TEST(CirclesBadBoards, DamagedBoardsAreRefusedOrIgnoreBadValues) {
    struct Case {
        const char* folder;
        Damage damage;
        bool refused;
        const char* line;
    };
    const Case cases[] = {
        {"rings_noring", {2, ""}, true, "needs rings, cells and ways numbered 1 to 4"},
        {"rings_badcircle", {-1, "circle"}, false, "circle=7 is not 1..4"},
        {"rings_badelem", {-1, "elem"}, false, "elem=7 is not 1..4"},
        {"rings_badway", {-1, "way"}, false, "way=7 is not 1..4"},
    };
    for (const Case& c : cases) {
        mgtest::writeBoard(std::string("data/") + c.folder, board(c.damage));
        Circles game;
        qftest::CaptureStdout capture;
        mgtest::Run run{.main = c.folder};
        game.start(run.args());
        // Checked right after start(), before any frame, so a refused board has finished
        // immediately.
        EXPECT_EQ(game.isFinished(), c.refused) << c.folder;
        for (int n = 0; n < 3; ++n) mgtest::frame(game);
        game.destroy();
        // The capture still covers destroy(), so every line printed during the run is searched.
        EXPECT_NE(capture.text().find(c.line), std::string::npos) << c.folder;
    }
}
