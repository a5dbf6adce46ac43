// The jigsaw in a real window: pieces dragged and double-clicked through the input pipeline, judged by
// their kinds and positions and by the colours drawn where they lie.
#include <gtest/gtest.h>

#include <map>

#include "MinigameHarness.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Rand.h"
#include "game/Loading.h"
#include "game/minigame/JigsawRules.h"
#include "game/minigame/Puzzle.h"
#include "game/scene/SceneObject.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"

using RUV::Minigame::Puzzle;
namespace Jigsaw = RUV::Minigame::Jigsaw;
using qfcontent::argb;

namespace {

constexpr qfcontent::Argb kPieceColours[] = {argb(255, 230, 40, 40), argb(255, 40, 200, 60), argb(255, 50, 80, 230),
                                              argb(255, 240, 220, 40)};
constexpr int kPieceSize = 100;
constexpr int kStripe = 30;
constexpr qfcontent::Argb kWhite = argb(255, 255, 255, 255);

// A piece in its colour with a white stripe along its top edge, so that its turn shows.
qfcontent::Image pieceImage(qfcontent::Argb colour) {
    qfcontent::Image image = mgtest::solid(kPieceSize, kPieceSize, colour);
    for (int y = 0; y < kStripe; ++y) {
        for (int x = 0; x < kPieceSize; ++x) image.set(x, y, kWhite);
    }
    return image;
}

// Four pieces of a 200 x 200 picture at (400, 150), `starts` start places along the bottom.
qfcontent::ArtFolder board(int starts, bool rotation) {
    qfcontent::ArtFolder f(1024, 768);
    f.addLayer("table.png", "<table>", 380, 130, mgtest::solid(240, 240, argb(255, 60, 40, 20)));
    if (!rotation) f.addLayer("settings.png", "<disable_rotation sound_part=snap>", 0, 0, mgtest::solid(4, 4, argb(255, 1, 2, 3)));
    for (int i = 0; i < 4; ++i) {
        f.addLayer("part" + std::to_string(i) + ".png", "<part>", 400 + 100 * (i % 2), 150 + 100 * (i / 2),
                   pieceImage(kPieceColours[i]));
    }
    for (int s = 0; s < starts; ++s) {
        f.addLayer("start" + std::to_string(s) + ".png", "<start>", 120 + 140 * s, 450, mgtest::solid(120, 120, 0));
    }
    return f;
}

class PuzzleRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mgtest::writeBoard("data/jigsaw_upright", board(6, false));
        mgtest::writeBoard("data/jigsaw_turning", board(4, true));
        mgtest::writeBoard("data/MG_R2_amulet", board(4, true));
        mgtest::writeBoard("data/Mg_R2_Amulet", board(4, true));
        mgtest::addLanguageSection("mg_r2_amulet", {{"start_mg_d1", "Where is it?"}, {"start_mg_d2", "Look closer."}});
    }
    void TearDown() override {
        if (started_) game_.destroy();
    }
    void start(const std::string& main, RUV::ILoading* next = nullptr) {
        mgtest::Run run{.main = main, .next = next};
        game_.start(run.args());
        started_ = true;
        std::vector<const RUV::SceneObject*> pictures;
        for (int slot : game_.pieceSlots()) pictures.push_back(game_.elements()[slot].get());
        ASSERT_TRUE(mgtest::waitForPictures(game_, pictures));
        ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.state() == Puzzle::State::Playing; }));
        mgtest::closeHelp(game_);
    }
    const RUV::SceneObject& piece(int slot) const { return *game_.elements()[slot]; }
    // Drags a piece by its centre so that its top-left corner ends at (x, y).
    void dragTo(int slot, int x, int y) {
        const Puzzle::Position at = game_.position(slot);
        const int half = kPieceSize / 2;
        mgtest::drag(game_, at.x + half, at.y + half, x + half, y + half);
    }

    Puzzle game_;
    bool started_ = false;
};

} // namespace

TEST_F(PuzzleRun, AnUprightPieceSnapsOnlyNearItsPlace) {
    Kest3::SRand(1);
    std::string console;
    {
        qftest::CaptureStdout capture;
        start("jigsaw_upright");
        console = capture.text();
    }
    EXPECT_NE(console.find("inna minigra"), std::string::npos) << "an art set of its own";
    EXPECT_FALSE(game_.rotationEnabled());
    const std::vector<int> pieces = game_.pieceSlots();
    for (int slot : pieces) EXPECT_EQ(piece(slot).kind, Jigsaw::Upright) << "every piece starts upright";

    const int a = pieces[0], b = pieces[3];
    dragTo(b, piece(b).x() + 35, piece(b).y());
    EXPECT_NE(piece(b).kind, Jigsaw::Placed) << "35 pixels away does not snap";
    EXPECT_EQ(game_.position(b).x, piece(b).x() + 35);
    dragTo(a, piece(a).x() + 34, piece(a).y() - 34);
    EXPECT_EQ(piece(a).kind, Jigsaw::Placed);
    EXPECT_EQ(game_.position(a).x, piece(a).x());
    for (int n = 0; n < 3; ++n) mgtest::frame(game_);
    const auto screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, piece(a).x() + 50, piece(a).y() + 50), kPieceColours[0]));
}

TEST_F(PuzzleRun, DoubleClickTurnsAndATurnedPieceNeverSnaps) {
    Kest3::SRand(3);
    start("jigsaw_turning");
    EXPECT_TRUE(game_.rotationEnabled());
    int turned = -1;
    for (int slot : game_.pieceSlots()) {
        if (piece(slot).kind != Jigsaw::Upright) turned = slot;
    }
    ASSERT_GE(turned, 0) << "this seed turns some piece";
    const int kind = piece(turned).kind;
    dragTo(turned, piece(turned).x(), piece(turned).y());
    EXPECT_EQ(piece(turned).kind, kind) << "turned pieces do not snap, however close";

    const Puzzle::Position at = game_.position(turned);
    mgtest::click(game_, at.x + 50, at.y + 50);
    mgtest::click(game_, at.x + 50, at.y + 50);
    EXPECT_EQ(piece(turned).kind, Jigsaw::turnedOnce(kind));
    EXPECT_EQ(game_.position(turned).x, at.x) << "centred on the pointer";
}

TEST_F(PuzzleRun, PlacingTheLastPieceCelebratesAndEnds) {
    Kest3::SRand(5);
    start("jigsaw_upright", &RUV::Loading::BlankScreen());
    for (int slot : game_.pieceSlots()) dragTo(slot, piece(slot).x(), piece(slot).y());
    for (int slot : game_.pieceSlots()) EXPECT_EQ(piece(slot).kind, Jigsaw::Placed);
    mgtest::frame(game_);
    EXPECT_EQ(game_.state(), Puzzle::State::Celebrating);
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
}

TEST_F(PuzzleRun, TheHintFliesEveryPieceHome) {
    Kest3::SRand(7);
    start("jigsaw_turning");
    mgtest::useHint(game_);
    EXPECT_EQ(game_.state(), Puzzle::State::Solving);
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
    for (int slot : game_.pieceSlots()) EXPECT_EQ(piece(slot).kind, Jigsaw::Placed);
}

TEST_F(PuzzleRun, LeavingThroughThePopupEndsAfterTheFadeOut) {
    Kest3::SRand(8);
    start("jigsaw_upright", &RUV::Loading::BlankScreen());
    mgtest::answerLeave(game_);
    EXPECT_TRUE(game_.leaveRequested());
    EXPECT_EQ(game_.state(), Puzzle::State::Ending);
    EXPECT_FALSE(game_.isFinished());
    ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }));
}

TEST(PuzzleBadFolders, TooFewStartPlacesRefuseTheFolder) {
    for (int starts : {3, 0}) {
        const std::string folder = "jigsaw_starts" + std::to_string(starts);
        mgtest::writeBoard("data/" + folder, board(starts, true));
        Puzzle game;
        qftest::CaptureStdout capture;
        mgtest::Run run{.main = folder};
        game.start(run.args());
        EXPECT_TRUE(game.isFinished()) << starts;
        mgtest::frame(game);
        game.destroy();
        EXPECT_NE(capture.text().find("4 pieces need as many start places, the folder has " + std::to_string(starts)),
                  std::string::npos);
    }
}

// The amulet is known by the story's own spelling only: it opens with its two lines, while another
// spelling of the name is a board of its own that opens with the help instead.
TEST_F(PuzzleRun, TheAmuletOpensWithItsTwoLinesUnderItsOwnNameOnly) {
    struct Case {
        const char* main;
        bool amulet;
    };
    for (const Case& c : {Case{"MG_R2_amulet", true}, Case{"Mg_R2_Amulet", false}}) {
        Kest3::SRand(2);
        qftest::CaptureStdout capture;
        start(c.main);
        const auto& lines = game_.interface().dialogQueue().lines;
        if (c.amulet) {
            ASSERT_EQ(lines.size(), 2u) << c.main;
            EXPECT_EQ(lines[0].text, u"Where is it?");
            EXPECT_EQ(lines[0].speaker, "L2");
            EXPECT_EQ(lines[1].text, u"Look closer.");
            EXPECT_EQ(lines[1].speaker, "R2");
        } else {
            EXPECT_TRUE(lines.empty()) << c.main;
        }
        EXPECT_EQ(capture.text().find("inna minigra") == std::string::npos, c.amulet) << c.main;
        game_.destroy();
        started_ = false;
    }
}

// A piece that snaps plays the board's snap sound once and starts one effect over its place; a drop
// that does not snap does neither.
TEST_F(PuzzleRun, ASnapPlaysTheSnapSoundAndStartsAnEffect) {
    Kest3::SRand(1);
    start("jigsaw_upright");
    const std::vector<int> pieces = game_.pieceSlots();
    const int near = pieces[1], home = pieces[2];
    {
        qftest::CaptureStdout out;
        dragTo(near, piece(near).x() + 35, piece(near).y());
        EXPECT_EQ(mgtest::soundsStarted(out.text(), "snap"), 0);
        EXPECT_EQ(game_.effectCount(), 0u);
    }
    qftest::CaptureStdout out;
    const int x = piece(home).x(), y = piece(home).y();
    dragTo(home, x, y);
    ASSERT_EQ(piece(home).kind, Jigsaw::Placed);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "snap"), 1);
    EXPECT_EQ(game_.effectCount(), 1u);
}

// A drop that would take a piece within 5 pixels of the screen's edge puts it back where it lay;
// one that keeps the margin stays.
TEST_F(PuzzleRun, APieceDroppedOffTheScreenMovesBack) {
    Kest3::SRand(1);
    start("jigsaw_upright");
    struct Case {
        int x, y;
        bool stays;
    };
    const int slot = game_.pieceSlots()[0];
    for (const Case& c : {Case{4, 300, false}, Case{5, 300, true}, Case{600, 764 - kPieceSize, false},
                          Case{600, 763 - kPieceSize, true}}) {
        const Puzzle::Position before = game_.position(slot);
        dragTo(slot, c.x, c.y);
        const Puzzle::Position after = game_.position(slot);
        const Puzzle::Position want = c.stays ? Puzzle::Position{c.x, c.y} : before;
        EXPECT_EQ(after.x, want.x) << c.x << "," << c.y;
        EXPECT_EQ(after.y, want.y) << c.x << "," << c.y;
        EXPECT_NE(piece(slot).kind, Jigsaw::Placed);
    }
}

// Overlapping loose pieces: a press takes the piece drawn on top, which is the one the player sees
// under the pointer, even when another piece comes from a later layer.
TEST_F(PuzzleRun, APressOnOverlappingPiecesTakesTheOneDrawnOnTop) {
    Kest3::SRand(1);
    start("jigsaw_upright");
    const std::vector<int> pieces = game_.pieceSlots();
    const int early = pieces[0], late = pieces[3];
    const Puzzle::Position lateAt = game_.position(late);
    dragTo(early, lateAt.x + 50, lateAt.y);
    ASSERT_EQ(game_.position(early).x, lateAt.x + 50);
    ASSERT_EQ(game_.drawOrder().back(), early);
    const int overlapX = lateAt.x + 75, overlapY = lateAt.y + 60;
    const auto screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, overlapX, overlapY), kPieceColours[0])) << "the early piece on top";
    mgtest::drag(game_, overlapX, overlapY, overlapX, overlapY - 120);
    EXPECT_EQ(game_.position(early).y, lateAt.y - 120) << "the piece on top moved";
    EXPECT_EQ(game_.position(late).x, lateAt.x);
    EXPECT_EQ(game_.position(late).y, lateAt.y) << "the later layer underneath stayed";
}

namespace {

// Which edge of a 100-pixel piece lying at (x, y) shows the white stripe: 0 top, 1 left, 2 bottom,
// 3 right, -1 none or several.
int stripeSide(const std::vector<uint32_t>& screen, int x, int y) {
    const int probes[4][2] = {{50, 12}, {12, 50}, {50, 88}, {88, 50}};
    int side = -1;
    for (int s = 0; s < 4; ++s) {
        if (!mgtest::looks(mgtest::pixel(screen, x + probes[s][0], y + probes[s][1]), kWhite)) continue;
        if (side >= 0) return -1;
        side = s;
    }
    return side;
}

} // namespace

// After a hint each loose piece glides home still turned as it lay, and stands upright once it lands.
// Checked on the tests' own clock on the first frame of each glide, where the piece is still in place.
TEST_F(PuzzleRun, AGlidingHintPieceKeepsItsQuarterTurnsUntilItLands) {
    Kest3::SRand(7);
    start("jigsaw_turning");
    // Where an untouched piece shows its stripe for each kind, as the puzzle draws it in play.
    std::map<int, int> sideOfKind;
    {
        const auto screen = mgtest::grab(game_);
        for (int slot : game_.drawOrder()) {
            sideOfKind[piece(slot).kind] = stripeSide(screen, game_.position(slot).x, game_.position(slot).y);
        }
    }
    mgtest::useHint(game_);
    ASSERT_EQ(game_.state(), Puzzle::State::Solving);
    qftest::startFakeClock(Kest3::TimeMillis() + 1);
    int checked = 0;
    std::size_t loose = game_.drawOrder().size();
    for (int n = 0; n < 200 && !game_.drawOrder().empty(); ++n) {
        const bool glideStarts = game_.drawOrder().size() < loose;
        loose = game_.drawOrder().size();
        const int slot = game_.drawOrder().back();
        const int kind = piece(slot).kind;
        const Puzzle::Position at = game_.position(slot);
        // The first frame of a glide with the clock standing: the piece is drawn where it lay.
        const auto screen = mgtest::drivenFrame(game_, glideStarts ? 0 : 10);
        if (!glideStarts || kind == Jigsaw::Upright || !sideOfKind.contains(kind)) continue;
        EXPECT_EQ(stripeSide(screen, at.x, at.y), sideOfKind[kind]) << "kind " << kind;
        EXPECT_NE(stripeSide(screen, at.x, at.y), 0) << "kind " << kind;
        ++checked;
    }
    qftest::stopFakeClock();
    EXPECT_GT(checked, 0) << "this seed glides a turned piece";
    ASSERT_TRUE(game_.drawOrder().empty());
    const auto screen = mgtest::drivenFrame(game_, 0);
    for (int slot : game_.pieceSlots()) EXPECT_EQ(stripeSide(screen, piece(slot).x(), piece(slot).y()), 0) << "landed upright";
}

// A second run after moves and a hint scatters the board anew and plays by hand again.
TEST_F(PuzzleRun, ASecondRunStartsFresh) {
    Kest3::SRand(6);
    start("jigsaw_turning");
    std::vector<Puzzle::Position> fresh;
    std::vector<int> kinds;
    for (int slot : game_.pieceSlots()) {
        fresh.push_back(game_.position(slot));
        kinds.push_back(piece(slot).kind);
    }
    const int first = game_.pieceSlots()[0];
    dragTo(first, game_.position(first).x + 20, game_.position(first).y - 200);
    mgtest::useHint(game_);
    for (int n = 0; n < 5; ++n) mgtest::frame(game_);
    game_.destroy();
    started_ = false;
    Kest3::SRand(6);
    start("jigsaw_turning");
    EXPECT_EQ(game_.state(), Puzzle::State::Playing);
    EXPECT_EQ(game_.drawOrder().size(), game_.pieceSlots().size());
    EXPECT_EQ(game_.effectCount(), 0u);
    const std::vector<int> pieces = game_.pieceSlots();
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        EXPECT_EQ(game_.position(pieces[n]).x, fresh[n].x) << n;
        EXPECT_EQ(game_.position(pieces[n]).y, fresh[n].y) << n;
        EXPECT_EQ(piece(pieces[n]).kind, kinds[n]) << n;
    }
    const Puzzle::Position before = game_.position(first);
    dragTo(first, before.x, before.y - 150);
    EXPECT_EQ(game_.position(first).y, before.y - 150) << "pieces are dragged again";
}
