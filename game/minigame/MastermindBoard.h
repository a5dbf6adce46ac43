#pragma once
#include <vector>

namespace RUV::Minigame {

// The rules of the colour-code puzzle apart from drawing: the pool's pieces (each with a colour number
// from 1), the rows' holes, which piece sits on which hole, the hidden combination and the scoring of
// the current row. Pieces and holes are numbered in the order the board folder lists them.
class MastermindBoard {
public:
    struct Hole {
        int row = 0;      // from 1; row 1 is played first
        int position = 0; // from 1 within its row
    };
    struct Score {
        bool allFilled = true;
        int right = 0;     // right colour in the right hole
        int misplaced = 0; // a colour of the combination in a wrong hole
    };
    enum class Marker { Correct, Semicorrect, Neutral };
    enum class Outcome { Won, Retry, BoardCleared };
    enum class Refusal { None, NoRow, TooFewPieces };

    // `rowCount` counts the rows the folder marks as rows (holes of position 1 that carry a row).
    // A board without a row, or with fewer pieces than holes in a row, cannot hold a combination.
    Refusal setup(std::vector<int> pieceColours, std::vector<Hole> holes, int rowCount);
    // Draws a hidden combination of distinct colour indices (0 .. pieces - 1) with the game's random numbers.
    void newCombination();

    int rowCount() const { return rowCount_; }
    int rowLength() const { return rowLength_; }
    int currentRow() const { return currentRow_; }
    const std::vector<int>& combination() const { return combination_; }
    const std::vector<Hole>& holes() const { return holes_; }
    int pieceCount() const { return static_cast<int>(colours_.size()); }
    int colour(int piece) const { return colours_[piece]; }

    // The hole a piece sits on, or -1 in the pool; the piece a hole holds, or -1 when empty.
    int pieceLink(int piece) const { return pieceLinks_[piece]; }
    int holeLink(int hole) const { return holeLinks_[hole]; }
    // The hole of `row` at `position`, or -1.
    int findHole(int row, int position) const;
    // Index k of the combination entry this piece's colour matches, or -1.
    int matchingEntry(int piece) const;

    // The dropped piece takes the hole; a piece already there goes where the dropped one came from.
    void drop(int piece, int hole);
    Score scoreCurrentRow() const;
    static Marker markerFor(int markerNumber, const Score& score);
    // Moves on after a full row: a win or a retry advances the row and sends the row's pieces back to
    // the pool while its holes keep showing them; a failed last row empties the board, draws a new
    // combination and starts again at row 1.
    Outcome commitRow(const Score& score);
    // The hint: the pieces of the combination take their holes in the current row.
    void placeSolution();

private:
    std::vector<int> colours_;
    std::vector<Hole> holes_;
    std::vector<int> pieceLinks_;
    std::vector<int> holeLinks_;
    std::vector<int> combination_;
    int rowCount_ = 0;
    int rowLength_ = 0;
    int currentRow_ = 1;
};

} // namespace RUV::Minigame
