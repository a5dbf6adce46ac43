#pragma once
#include <array>
#include <vector>

namespace RUV::Minigame {

// The draughts rules shared by the checkers minigame and its potion twin, apart from drawing: a grid of
// up to 20 by 20 squares of which the first `width` columns and `height` rows are used. The player's
// pieces step towards lower rows, the opponent's towards higher rows; both capture by jumping in any
// of the four diagonal directions; nobody is crowned.
class DraughtsBoard {
public:
    static constexpr int kMaxSize = 20;
    enum Square : int { Outside = -1, Empty = 0, PlayerPiece = 1, OpponentPiece = 2 };
    enum Side : int { Player = 1, Opponent = 2 };
    // What a piece can do, as the move probe answers it.
    enum Probe : int { CanStep = 0, CanCapture = 2, Stuck = 3 };

    struct Option {
        bool capture = false;
        int toX = 0, toY = 0;     // landing square of a capture, or the square stepped onto
        int overX = -1, overY = -1; // the captured square
    };
    // The opponent's pick: a piece, and which of its captures or steps (in scan order) to take;
    // a count of -1 switches that kind of option off. A choice of (-1, -1) means no move.
    struct Choice {
        int x = -1, y = -1;
        int captureSkip = -1;
        int moveSkip = -1;
    };

    // Every square outside the board, size 0 by 0.
    void clear();
    // Sizes beyond the grid are clamped to it: the grid is fixed at 20 by 20.
    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Squares outside 0..19 are ignored.
    void set(int x, int y, int value);
    int at(int x, int y) const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Captures and steps of the piece on (x, y), in the scan order dx = -1, +1 and within it dy = -1, +1.
    std::vector<Option> options(int x, int y) const;
    Probe probe(int x, int y) const;
    // Moves the piece on (x, y) by one of its options.
    void perform(int x, int y, const Option& option);

    bool hasPieces(Side side) const;
    // Some piece of that side can capture or step.
    bool canMove(Side side) const;
    // The opponent's preference: the pieces with the most captures, else those with the most steps,
    // one of them at random, and one of its options at random. Prints the routine's console lines.
    Choice chooseOpponentMove() const;
    // The option that `choice` skips to; false when there is none.
    bool findChoice(const Choice& choice, Option* found) const;
    // Performs the option that `choice` skips to; false (board unchanged) when there is none.
    bool performChoice(const Choice& choice, Option* performed = nullptr);

private:
    std::array<std::array<int, kMaxSize>, kMaxSize> squares_{};
    int width_ = 0;
    int height_ = 0;
};

} // namespace RUV::Minigame
