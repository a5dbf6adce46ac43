// The jigsaw in a real window: pieces dragged and double-clicked through the input pipeline, judged by
// their kinds and positions and by the colours drawn where they lie.
#include <gtest/gtest.h>

#include "MinigameHarness.h"
#include "engine/platform/Rand.h"
#include "game/Loading.h"
#include "game/minigame/JigsawRules.h"
#include "game/minigame/Puzzle.h"
#include "game/scene/SceneObject.h"
#include "support/CaptureStdout.h"

using RUV::Minigame::Puzzle;
namespace Jigsaw = RUV::Minigame::Jigsaw;
using qfcontent::argb;

namespace {

constexpr qfcontent::Argb kPieceColours[] = {argb(255, 230, 40, 40), argb(255, 40, 200, 60), argb(255, 50, 80, 230),
                                              argb(255, 240, 220, 40)};
constexpr int kPieceSize = 100;

// Four pieces of a 200 x 200 picture at (400, 150), `starts` start places along the bottom.
qfcontent::ArtFolder board(int starts, bool rotation) {
    qfcontent::ArtFolder f(1024, 768);
    f.addLayer("table.png", "<table>", 380, 130, mgtest::solid(240, 240, argb(255, 60, 40, 20)));
    if (!rotation) f.addLayer("settings.png", "<disable_rotation sound_part=snap>", 0, 0, mgtest::solid(4, 4, argb(255, 1, 2, 3)));
    for (int i = 0; i < 4; ++i) {
        f.addLayer("part" + std::to_string(i) + ".png", "<part>", 400 + 100 * (i % 2), 150 + 100 * (i / 2),
                   mgtest::solid(kPieceSize, kPieceSize, kPieceColours[i]));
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
