#include <gtest/gtest.h>

#include <array>

#include "engine/platform/Rand.h"
#include "game/minigame/RingsPuzzle.h"

using RUV::Minigame::RingsPuzzle;
using Kind = RingsPuzzle::Move::Kind;

namespace {

// Applies the solver's moves until it is solved; the count of moves, or -1 if it never gets there.
int solveWithSolver(RingsPuzzle& puzzle, int limit) {
    for (int moves = 0; moves < limit; ++moves) {
        if (puzzle.solved()) return moves;
        const RingsPuzzle::Move move = puzzle.solverMove();
        if (move.kind == Kind::Turn) puzzle.turn(move.index);
        if (move.kind == Kind::Exchange) puzzle.exchange(move.index);
    }
    return puzzle.solved() ? limit : -1;
}

} // namespace

TEST(RingsPuzzle, QuarterTurnMovesEachPositionToTheCellOfItsClockwiseNeighbour) {
    RingsPuzzle puzzle;
    puzzle.reset();
    puzzle.turn(2);
    // After one turn position p shows what position p + 1 showed: the ring went anticlockwise.
    EXPECT_EQ(puzzle.elementAt(2, 0), 9);
    EXPECT_EQ(puzzle.elementAt(2, 1), 10);
    EXPECT_EQ(puzzle.elementAt(2, 3), 8);
    EXPECT_EQ(puzzle.elementAt(1, 0), 4) << "other rings stay";
    for (int n = 0; n < 3; ++n) puzzle.turn(2);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(puzzle.elementAt(2, p), 8 + p) << "four turns restore the ring";
}

TEST(RingsPuzzle, ExchangeSwapsTheFacingPositionsOfBothRings) {
    struct Case {
        int way;
        // {ring, position} pairs that must swap.
        std::array<std::array<int, 4>, 2> swaps;
    };
    const Case cases[] = {
        {0, {{{0, 1, 1, 0}, {0, 2, 1, 3}}}},
        {1, {{{1, 2, 2, 1}, {1, 3, 2, 0}}}},
        {2, {{{2, 0, 3, 1}, {2, 3, 3, 2}}}},
        {3, {{{3, 1, 0, 2}, {3, 0, 0, 3}}}},
    };
    for (const Case& c : cases) {
        for (int turned = 0; turned < 2; ++turned) {
            RingsPuzzle puzzle;
            puzzle.reset();
            // Turns must not change which positions face each other.
            if (turned) {
                puzzle.turn(c.way);
                puzzle.turn((c.way + 1) % 4);
                puzzle.turn((c.way + 1) % 4);
            }
            RingsPuzzle before = puzzle;
            puzzle.exchange(c.way);
            int moved = 0;
            for (int r = 0; r < 4; ++r) {
                for (int p = 0; p < 4; ++p) moved += puzzle.elementAt(r, p) != before.elementAt(r, p) ? 1 : 0;
            }
            EXPECT_EQ(moved, 4) << "way " << c.way;
            for (const auto& s : c.swaps) {
                EXPECT_EQ(puzzle.elementAt(s[0], s[1]), before.elementAt(s[2], s[3])) << "way " << c.way;
                EXPECT_EQ(puzzle.elementAt(s[2], s[3]), before.elementAt(s[0], s[1])) << "way " << c.way;
            }
            puzzle.exchange(c.way);
            for (int k = 0; k < 16; ++k) EXPECT_EQ(puzzle.cell(k), before.cell(k)) << "a second exchange restores";
        }
    }
}

TEST(RingsPuzzle, SolvedMeansEveryRingHoldsItsOwnElementsInAnyOrder) {
    RingsPuzzle puzzle;
    puzzle.reset();
    EXPECT_TRUE(puzzle.solved());
    puzzle.setCells({3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 15, 14, 13, 12}, {1, 2, 3, 0});
    EXPECT_TRUE(puzzle.solved());
    puzzle.exchange(1);
    EXPECT_FALSE(puzzle.solved());
}

TEST(RingsPuzzle, ShuffleNeverHandsOverASolvedPuzzle) {
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        Kest3::SRand(seed);
        RingsPuzzle puzzle;
        puzzle.reset();
        puzzle.shuffle();
        ASSERT_FALSE(puzzle.solved()) << "seed " << seed;
    }
}

TEST(RingsPuzzle, SolverFinishesEveryShuffledStart) {
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        Kest3::SRand(seed);
        RingsPuzzle puzzle;
        puzzle.reset();
        puzzle.shuffle();
        ASSERT_GE(solveWithSolver(puzzle, 400), 0) << "seed " << seed;
    }
}

TEST(RingsPuzzle, SolverFinishesAfterThePlayerScrambledTheRings) {
    for (uint32_t seed = 0; seed < 500; ++seed) {
        Kest3::SRand(seed);
        RingsPuzzle puzzle;
        puzzle.reset();
        puzzle.shuffle();
        for (int n = 0; n < 40; ++n) {
            if (Kest3::Rand() % 2) puzzle.turn(Kest3::Rand() % 4);
            else puzzle.exchange(Kest3::Rand() % 4);
        }
        ASSERT_GE(solveWithSolver(puzzle, 400), 0) << "seed " << seed;
    }
}

// Gathering pair (0, 1): ring 1 (near) holds one pair element away from way 1 and ring 2 (far) holds
// one, but not on the cells facing way 1. Turning the near ring alone never lines the two up, so the
// far ring must turn until its element faces the way; the puzzle then still comes out solved.
TEST(RingsPuzzle, SolverTurnsTheFarRingWhenItsLonePairElementDoesNotFaceTheWay) {
    RingsPuzzle puzzle;
    puzzle.setCells({0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 5, 13, 6, 7, 14, 15}, {0, 0, 0, 0});
    EXPECT_EQ(puzzle.solverMove(), (RingsPuzzle::Move{Kind::Turn, 2}));
    EXPECT_GE(solveWithSolver(puzzle, 400), 0);
}
