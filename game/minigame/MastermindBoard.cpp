/*
 * Keeps the colour-code puzzle's rules as index links. pieceLinks_ and holeLinks_ map pieces to
 * holes and back, with -1 for the pool or an empty hole. combination_ holds colour indices, and a
 * piece matches one through its colour minus one. setup must run first; drop and placeSolution
 * move pieces, scoreCurrentRow reads the current row, and commitRow either advances the row or
 * clears the board and draws a new combination.
 */
#include "game/minigame/MastermindBoard.h"

#include <algorithm>

#include "engine/platform/Rand.h"

namespace RUV::Minigame {

MastermindBoard::Refusal MastermindBoard::setup(std::vector<int> pieceColours, std::vector<Hole> holes,
                                                int rowCount) {
    colours_ = std::move(pieceColours);
    holes_ = std::move(holes);
    pieceLinks_.assign(colours_.size(), -1);
    holeLinks_.assign(holes_.size(), -1);
    combination_.clear();
    currentRow_ = 1;
    rowCount_ = rowCount;
    // Rows share the holes by integer division, so 12 holes over 3 rows give rows of 4; a zero row
    // count skips the division and is refused on the next line.
    rowLength_ = rowCount > 0 ? static_cast<int>(holes_.size()) / rowCount : 0;
    if (rowCount_ <= 0 || rowLength_ <= 0) return Refusal::NoRow;
    if (pieceCount() < rowLength_) return Refusal::TooFewPieces;
    newCombination();
    return Refusal::None;
}

void MastermindBoard::newCombination() {
    combination_.clear();
    const int pieces = pieceCount();
    // Without this guard the loop below could never end, since it needs rowLength_ distinct values
    // among 0 .. pieces - 1.
    if (pieces < rowLength_ || rowLength_ <= 0) return;
    while (static_cast<int>(combination_.size()) < rowLength_) {
        int r = Kest3::Rand() % pieces;
        while (std::find(combination_.begin(), combination_.end(), r) != combination_.end()) {
            r = Kest3::Rand() % pieces;
        }
        combination_.push_back(r);
    }
}

int MastermindBoard::findHole(int row, int position) const {
    for (std::size_t h = 0; h < holes_.size(); ++h) {
        if (holes_[h].row == row && holes_[h].position == position) return static_cast<int>(h);
    }
    return -1;
}

int MastermindBoard::matchingEntry(int piece) const {
    // Colours count from 1 and entries from 0: colour 3 looks for 2, and in a combination {4, 2,
    // 0, 1} finds entry 1, so it is right only at position 2.
    const auto it = std::find(combination_.begin(), combination_.end(), colours_[piece] - 1);
    return it == combination_.end() ? -1 : static_cast<int>(it - combination_.begin());
}

void MastermindBoard::drop(int piece, int hole) {
    const int from = pieceLinks_[piece];
    if (from == hole) return;
    // A piece dropped from hole 5 onto hole 7, which holds B, sends B to hole 5; a piece dropped
    // from the pool sends B to the pool, since from is -1.
    const int displaced = holeLinks_[hole];
    if (displaced >= 0) {
        pieceLinks_[displaced] = from;
        if (from >= 0) holeLinks_[from] = displaced;
    } else if (from >= 0) {
        holeLinks_[from] = -1;
    }
    pieceLinks_[piece] = hole;
    holeLinks_[hole] = piece;
}

MastermindBoard::Score MastermindBoard::scoreCurrentRow() const {
    Score score;
    for (std::size_t h = 0; h < holes_.size(); ++h) {
        if (holes_[h].row != currentRow_) continue;
        const int piece = holeLinks_[h];
        if (piece < 0) {
            score.allFilled = false;
            continue;
        }
        const int entry = matchingEntry(piece);
        if (entry < 0) continue;
        // A piece whose colour is not in the combination adds to neither count.
        if (holes_[h].position == entry + 1) ++score.right;
        else ++score.misplaced;
    }
    return score;
}

MastermindBoard::Marker MastermindBoard::markerFor(int markerNumber, const Score& score) {
    // Markers count from 1: with right 1 and misplaced 2, marker 1 is Correct, markers 2 and 3 are
    // Semicorrect and marker 4 is Neutral.
    if (markerNumber <= score.right) return Marker::Correct;
    if (markerNumber <= score.right + score.misplaced) return Marker::Semicorrect;
    return Marker::Neutral;
}

MastermindBoard::Outcome MastermindBoard::commitRow(const Score& score) {
    const bool won = score.right == rowLength_;
    ++currentRow_;
    // With 3 rows, scoring row 3 without a win makes currentRow_ 4 and falls through to the clear;
    // after a win currentRow_ may pass rowCount_.
    if (won || currentRow_ <= rowCount_) {
        // The holes keep their links so the scored row goes on showing its pieces.
        std::fill(pieceLinks_.begin(), pieceLinks_.end(), -1);
        return won ? Outcome::Won : Outcome::Retry;
    }
    std::fill(pieceLinks_.begin(), pieceLinks_.end(), -1);
    std::fill(holeLinks_.begin(), holeLinks_.end(), -1);
    newCombination();
    currentRow_ = 1;
    return Outcome::BoardCleared;
}

void MastermindBoard::placeSolution() {
    for (int piece = 0; piece < pieceCount(); ++piece) {
        const int entry = matchingEntry(piece);
        if (entry < 0) continue;
        const int hole = findHole(currentRow_, entry + 1);
        if (hole < 0) continue;
        if (holeLinks_[hole] >= 0) pieceLinks_[holeLinks_[hole]] = -1;
        pieceLinks_[piece] = hole;
        holeLinks_[hole] = piece;
    }
}

} // namespace RUV::Minigame
