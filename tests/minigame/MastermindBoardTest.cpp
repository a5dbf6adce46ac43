/*
 * Checks the code-breaking board logic without any drawing: which combination a board gets, which
 * boards are refused, how a row is scored and turned into markers, how dropping pieces moves them
 * between holes and the pool, and what committing a row or asking for the hint does. makeBoard
 * sets up six colours over rows of three holes, and pieceFor finds pieces by which combination
 * entry they match. Tests that need a known combination fix the random seed first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Rand.h"
#include "game/minigame/MastermindBoard.h"

using RUV::Minigame::MastermindBoard;

namespace {

// Six colours, `rows` rows of three holes each.
MastermindBoard makeBoard(int rows) {
    // Holes are (row, position) pairs, with both counted from 1.
    std::vector<MastermindBoard::Hole> holes;
    for (int r = 1; r <= rows; ++r) {
        for (int p = 1; p <= 3; ++p) holes.push_back({r, p});
    }
    MastermindBoard board;
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT. A
    // refusal is reported and the board is still returned.
    EXPECT_EQ(board.setup({1, 2, 3, 4, 5, 6}, holes, rows), MastermindBoard::Refusal::None);
    return board;
}

// The piece whose colour is combination entry k, or a piece matching no entry when k < 0.
int pieceFor(const MastermindBoard& board, int k) {
    // matchingEntry gives the combination index a piece's colour matches. With six colours and
    // three entries, three pieces match none, so pieceFor(board, -1) always finds one on a board
    // from makeBoard.
    for (int piece = 0; piece < board.pieceCount(); ++piece) {
        if (board.matchingEntry(piece) == k) return piece;
    }
    return -1;
}

} // namespace

TEST(MastermindBoard, CombinationHoldsDistinctColoursOfThePool) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Kest3::SRand(seed);
        MastermindBoard board = makeBoard(4);
        std::vector<int> combination = board.combination();
        ASSERT_EQ(combination.size(), 3u);
        // Entries are indices into the six-colour pool, so they range over 0 to 5.
        for (int entry : combination) ASSERT_TRUE(entry >= 0 && entry < 6);
        std::sort(combination.begin(), combination.end());
        ASSERT_EQ(std::adjacent_find(combination.begin(), combination.end()), combination.end());
    }
}

TEST(MastermindBoard, BoardsThatCannotHoldACombinationAreRefused) {
    struct Case {
        const char* name;
        std::vector<int> pieces;
        std::vector<MastermindBoard::Hole> holes;
        int rows;
        MastermindBoard::Refusal want;
    };
    const Case cases[] = {
        {"no row", {1, 2, 3}, {{1, 1}, {1, 2}}, 0, MastermindBoard::Refusal::NoRow},
        {"fewer holes than rows", {1, 2, 3}, {{1, 1}}, 2, MastermindBoard::Refusal::NoRow},
        {"fewer pieces than a row", {1, 2}, {{1, 1}, {1, 2}, {1, 3}}, 1, MastermindBoard::Refusal::TooFewPieces},
        {"as many pieces as holes", {1, 2, 3}, {{1, 1}, {1, 2}, {1, 3}}, 1, MastermindBoard::Refusal::None},
    };
    for (const Case& c : cases) {
        MastermindBoard board;
        EXPECT_EQ(board.setup(c.pieces, c.holes, c.rows), c.want) << c.name;
        if (c.want != MastermindBoard::Refusal::None) {
            // A refused setup leaves no combination behind.
            EXPECT_TRUE(board.combination().empty()) << c.name;
        }
    }
}

TEST(MastermindBoard, RowScoresRightAndMisplacedColours) {
    Kest3::SRand(7);
    MastermindBoard board = makeBoard(4);
    // Entry 0 in its own hole, entries 1 and 2 in each other's.
    board.drop(pieceFor(board, 0), board.findHole(1, 1));
    board.drop(pieceFor(board, 2), board.findHole(1, 2));
    EXPECT_FALSE(board.scoreCurrentRow().allFilled);
    board.drop(pieceFor(board, 1), board.findHole(1, 3));
    const MastermindBoard::Score score = board.scoreCurrentRow();
    EXPECT_TRUE(score.allFilled);
    EXPECT_EQ(score.right, 1);
    EXPECT_EQ(score.misplaced, 2);

    // The fields are allFilled, right and misplaced, in that order.
    const MastermindBoard::Score twoRightOneMisplaced{true, 2, 1};
    using Marker = MastermindBoard::Marker;
    const Marker want[] = {Marker::Correct, Marker::Correct, Marker::Semicorrect, Marker::Neutral, Marker::Neutral};
    // Markers are handed out by position. With 2 right and 1 misplaced, markers 1 and 2 are
    // Correct, marker 3 (2 + 1) is Semicorrect, and markers 4 and 5 are Neutral.
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(MastermindBoard::markerFor(v, twoRightOneMisplaced), want[v - 1]) << v;
}

TEST(MastermindBoard, DropOnAFilledHoleSendsTheOldPieceWhereTheNewOneCameFrom) {
    // The seed is not fixed here, because these checks depend only on which hole each piece sits
    // in, not on colours.
    MastermindBoard board = makeBoard(2);
    const int h1 = board.findHole(1, 1), h2 = board.findHole(1, 2), h3 = board.findHole(1, 3);
    board.drop(0, h1);
    board.drop(1, h2);
    // From the pool onto a filled hole: the old piece goes back to the pool.
    board.drop(2, h1);
    // A pieceLink of -1 means the piece is back in the pool. holeLink gives the piece in a hole,
    // or -1 when the hole is empty.
    EXPECT_EQ(board.pieceLink(0), -1);
    EXPECT_EQ(board.holeLink(h1), 2);
    // From one hole onto another filled one: the two swap holes.
    board.drop(2, h2);
    EXPECT_EQ(board.holeLink(h1), 1);
    EXPECT_EQ(board.pieceLink(1), h1);
    EXPECT_EQ(board.holeLink(h2), 2);
    // From a hole onto an empty one: the first hole empties and the row is not full.
    board.drop(1, h3);
    EXPECT_EQ(board.holeLink(h1), -1);
    EXPECT_FALSE(board.scoreCurrentRow().allFilled);
}

TEST(MastermindBoard, ScoredRowsAdvanceAndTheLastFailedRowClearsTheBoard) {
    Kest3::SRand(11);
    MastermindBoard board = makeBoard(2);
    const int wrong = pieceFor(board, -1);
    // Entries 1 and 0 swapped in holes 1 and 2, plus a piece matching no entry, can never score as
    // all right.
    auto fillWrongly = [&] {
        board.drop(pieceFor(board, 1), board.findHole(board.currentRow(), 1));
        board.drop(pieceFor(board, 0), board.findHole(board.currentRow(), 2));
        board.drop(wrong, board.findHole(board.currentRow(), 3));
    };
    fillWrongly();
    EXPECT_EQ(board.commitRow(board.scoreCurrentRow()), MastermindBoard::Outcome::Retry);
    EXPECT_EQ(board.currentRow(), 2);
    // The piece's link is cleared, so the next row can use it again, while the scored row still
    // shows it.
    EXPECT_EQ(board.pieceLink(wrong), -1) << "pieces return to the pool";
    EXPECT_EQ(board.holeLink(board.findHole(1, 3)), wrong) << "the scored row keeps showing them";

    fillWrongly();
    const std::vector<int> before = board.combination();
    // With two rows, failing row 2 is failing the last row.
    EXPECT_EQ(board.commitRow(board.scoreCurrentRow()), MastermindBoard::Outcome::BoardCleared);
    EXPECT_EQ(board.currentRow(), 1);
    for (std::size_t h = 0; h < board.holes().size(); ++h) EXPECT_EQ(board.holeLink(static_cast<int>(h)), -1);
    // A new combination of the same size is drawn, and its values are not checked.
    EXPECT_EQ(board.combination().size(), before.size());
}

TEST(MastermindBoard, HintPlacesTheCombinationAndWins) {
    Kest3::SRand(3);
    MastermindBoard board = makeBoard(3);
    // A non-matching piece is put in hole (1, 2) first, to check that placeSolution sends it back
    // to the pool.
    board.drop(pieceFor(board, -1), board.findHole(1, 2));
    board.placeSolution();
    const MastermindBoard::Score score = board.scoreCurrentRow();
    EXPECT_TRUE(score.allFilled);
    EXPECT_EQ(score.right, 3);
    EXPECT_EQ(board.pieceLink(pieceFor(board, -1)), -1);
    // Three right out of three is a win on the first row.
    EXPECT_EQ(board.commitRow(score), MastermindBoard::Outcome::Won);
}
