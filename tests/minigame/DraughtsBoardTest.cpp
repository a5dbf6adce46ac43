/*
 * Checks the draughts rules at the level of the board alone, with no window: which moves a square
 * allows, how a capture chain continues, how the opponent picks its move, how out-of-range sizes
 * and squares are handled, and how layer keys map to layer roles. Each test builds its position
 * from text rows through boardFrom, so the expected squares can be read off the picture in the
 * test. Tests that let the opponent choose fix the random seed first and capture standard output,
 * because that choice prints to the console.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Rand.h"
#include "game/minigame/BoardLayers.h"
#include "game/minigame/DraughtsBoard.h"
#include "ximage/ParamList.h"
#include "support/CaptureStdout.h"

using RUV::Minigame::DraughtsBoard;

namespace {

// Rows top to bottom: '.' empty, 'w' player, 'b' opponent, ' ' not part of the board.
DraughtsBoard boardFrom(const std::vector<std::string>& rows) {
    // Cleared before it is sized, so no square from an earlier state survives into the new
    // position.
    DraughtsBoard board;
    board.clear();
    // The width comes from the first row only, so every row must be as long as the first, and rows
    // must not be empty.
    board.setSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            // Any other character also gives -1, so a space marks a square that is not part of the
            // board, and the probe treats it like a square off the grid.
            board.set(x, y, c == '.' ? 0 : c == 'w' ? 1 : c == 'b' ? 2 : -1);
        }
    }
    return board;
}

} // namespace

// Taken together, the cases show the player stepping only toward row 0, the opponent stepping only
// toward the last row, and the player capturing in either direction.
TEST(DraughtsBoard, ProbeTellsCapturesStepsAndStuckPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x, y;
        DraughtsBoard::Probe want;
    };
    // In "capture backwards", w at (1, 1) jumps b at (2, 2) downwards onto the empty (3, 3). In
    // the next two cases the same jump would land off the 3x3 grid, or on a ' ' square, so only a
    // step is left.
    const Case cases[] = {
        {"player steps up only", {"...", ".w.", "..."}, 1, 1, DraughtsBoard::CanStep},
        {"player on the top row is stuck", {".w.", "...", "..."}, 1, 0, DraughtsBoard::Stuck},
        {"capture backwards", {"....", ".w..", "..b.", "...."}, 1, 1, DraughtsBoard::CanCapture},
        {"landing outside the board", {"...", ".w.", "..b"}, 1, 1, DraughtsBoard::CanStep},
        {"landing not part of the board", {"... ", ".w. ", "..b ", "... "}, 1, 1, DraughtsBoard::CanStep},
        {"opponent steps down", {"...", ".b.", "..."}, 1, 1, DraughtsBoard::CanStep},
        {"opponent on the last row is stuck", {"...", "...", ".b."}, 1, 2, DraughtsBoard::Stuck},
        {"blocked by own pieces", {"w.w", ".w.", "..."}, 1, 1, DraughtsBoard::Stuck},
    };
    for (const Case& c : cases) {
        const DraughtsBoard board = boardFrom(c.rows);
        EXPECT_EQ(board.probe(c.x, c.y), c.want) << c.name;
    }
}

TEST(DraughtsBoard, ACaptureCanBeFollowedByASecondOne) {
    // From (0, 4) the only capture jumps (1, 3) and lands on (2, 2). From there, (3, 1) can be
    // jumped onto the empty (4, 0), which the last expectation checks.
    DraughtsBoard board = boardFrom({".....", "...b.", ".....", ".b...", "w...."});
    ASSERT_EQ(board.probe(0, 4), DraughtsBoard::CanCapture);
    for (const DraughtsBoard::Option& option : board.options(0, 4)) {
        if (option.capture) board.perform(0, 4, option);
    }
    EXPECT_EQ(board.at(1, 3), DraughtsBoard::Empty);
    EXPECT_EQ(board.at(2, 2), DraughtsBoard::PlayerPiece);
    EXPECT_EQ(board.probe(2, 2), DraughtsBoard::CanCapture) << "the chain goes on";
}

TEST(DraughtsBoard, OpponentTakesTheCaptureThatTakesMost) {
    // Fifty seeds show that the choice does not depend on the random draw whenever one capture
    // takes more than the others.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        Kest3::SRand(seed);
        // The piece at (2, 1) can capture twice, the one at (7, 1) once, the one at (6, 0) only step.
        DraughtsBoard board = boardFrom({"......b.", "..b....b", ".w.w..w.", "........"});
        // Keeps the lines chooseOpponentMove prints out of the test log.
        qftest::CaptureStdout capture;
        const DraughtsBoard::Choice choice = board.chooseOpponentMove();
        ASSERT_EQ(choice.x, 2);
        ASSERT_EQ(choice.y, 1);
        // For a chosen capture the test expects moveSkip to be -1; the step test below expects
        // captureSkip to be -1 instead.
        ASSERT_EQ(choice.moveSkip, -1);
        DraughtsBoard::Option done;
        ASSERT_TRUE(board.performChoice(choice, &done));
        EXPECT_TRUE(done.capture);
        // overX and overY name the jumped square, which the capture must leave empty.
        EXPECT_EQ(board.at(done.overX, done.overY), DraughtsBoard::Empty);
    }
}

TEST(DraughtsBoard, OpponentStepsWhenItCannotCaptureAndReportsNoMoveWhenStuck) {
    Kest3::SRand(1);
    // The b at (1, 0) cannot reach the w at (0, 2), so its only moves are steps to (0, 1) or (2,
    // 1).
    DraughtsBoard board = boardFrom({".b.", "...", "w.."});
    qftest::CaptureStdout capture;
    DraughtsBoard::Choice choice = board.chooseOpponentMove();
    EXPECT_EQ(choice.captureSkip, -1);
    ASSERT_TRUE(board.performChoice(choice));
    EXPECT_EQ(board.at(1, 0), DraughtsBoard::Empty);
    // Summing both targets accepts either step, so the test does not fix which one seed 1 picks.
    EXPECT_EQ(board.at(0, 1) + board.at(2, 1), DraughtsBoard::OpponentPiece);

    DraughtsBoard stuck = boardFrom({"...", "...", "..b"});
    choice = stuck.chooseOpponentMove();
    // An x of -1 is how the choice reports that no piece can move, and performChoice then refuses
    // it.
    EXPECT_EQ(choice.x, -1);
    EXPECT_FALSE(stuck.performChoice(choice));
    // The output is still being captured from the first choice, and it must hold the exact block
    // of lines that the stuck board prints.
    EXPECT_NE(capture.text().find("Enemi[2][2]:\nWyszlo mi: 0\nWyszlo mi: 0\n\n"), std::string::npos);
}

TEST(DraughtsBoard, SquaresAndSizesBeyondTheGridAreIgnored) {
    DraughtsBoard board;
    board.clear();
    // The width is capped at 20 and a negative height becomes 0.
    board.setSize(45, -3);
    EXPECT_EQ(board.width(), 20);
    EXPECT_EQ(board.height(), 0);
    // With height 0 every set lands outside the grid. So does x 20 past the last column 19, a
    // negative x, and y 400. None of them places a piece.
    board.set(20, 3, 1);
    board.set(-1, 3, 1);
    board.set(3, 400, 1);
    EXPECT_EQ(board.at(20, 3), DraughtsBoard::Outside);
    EXPECT_FALSE(board.hasPieces(DraughtsBoard::Player));
}

// The draughts layer keys decide in the order "background", "board", "opponent": a board layer that
// also carries "opponent" still sets the board's size, and "background" wins over both.
TEST(DraughtsLayers, KeysDecideInTheOrderBackgroundBoardOpponent) {
    using Layer = RUV::Minigame::DraughtsLayerReader::Layer;
    struct Case {
        const char* name;
        Layer::Role role;
        int x, y;
    };
    const Case cases[] = {
        {"<board x=6 y=5 opponent>", Layer::BoardSize, 6, 5},
        {"<opponent board x=4 y=3>", Layer::BoardSize, 4, 3},
        {"<background board x=6 y=5>", Layer::Decoration, -1, -1},
        {"<opponent>", Layer::Decoration, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParamList params;
        params.parse(c.name);
        RUV::Minigame::DraughtsLayerReader reader;
        const Layer layer = reader.read(params);
        EXPECT_EQ(layer.role, c.role);
        EXPECT_EQ(layer.x, c.x);
        EXPECT_EQ(layer.y, c.y);
    }
}
