#pragma once
#include <array>

namespace RUV::Minigame {

// The logic of the four-rings puzzle, apart from drawing: sixteen logical cells (ring r owns cells
// 4r .. 4r + 3), one turn count per ring, quarter turns, swaps across the four ways and the solver
// that finishes the puzzle after a hint. Element numbers run 0 .. 15; element e belongs to ring e / 4.
//
// Positions on screen run clockwise from the top left (0 top left, 1 top right, 2 bottom right,
// 3 bottom left); ring 0 stands top left, 1 top right, 2 bottom right, 3 bottom left, and way w lies
// between ring w and ring (w + 1) mod 4.
class RingsPuzzle {
public:
    struct Move {
        enum class Kind { None, Turn, Exchange };
        Kind kind = Kind::None;
        int index = -1; // the ring to turn or the way to exchange at
        bool operator==(const Move&) const = default;
    };
    // One pair of facing positions across a way: position `first` of ring w and position `second`
    // of ring (w + 1) mod 4.
    struct FacingPair {
        int first;
        int second;
    };

    // Every ring holds its own elements, in order, unturned.
    void reset();
    // Four random swaps across neighbouring rings; never leaves the solved order.
    void shuffle();

    void turn(int ring);
    void exchange(int way);
    bool solved() const;

    // The next move of the automatic solver, or a move of kind None when no rule yields one.
    Move solverMove() const;

    // Logical cell shown at `position` of `ring`.
    int cellAt(int ring, int position) const;
    int elementAt(int ring, int position) const { return cells_[cellAt(ring, position)]; }
    int cell(int index) const { return cells_[index]; }
    int turnCount(int ring) const { return turns_[ring]; }
    // For tests and saved positions: cells and turns as given (the values are taken modulo their range).
    void setCells(const std::array<int, 16>& cells, const std::array<int, 4>& turns);

    // The two position pairs that swap across `way`.
    static std::array<FacingPair, 2> facingPairs(int way);

private:
    int home(int ring, int logical) const;
    bool pairOnly(int i, int j) const;
    Move settlePair(int i, int j) const;
    Move gatherPair(int i, int j) const;

    std::array<int, 16> cells_{};
    std::array<int, 4> turns_{};
};

} // namespace RUV::Minigame
