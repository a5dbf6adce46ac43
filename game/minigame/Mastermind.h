#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/minigame/BoardFolder.h"
#include "game/minigame/EffectList.h"
#include "game/minigame/IMinigame.h"
#include "game/minigame/LayerBoard.h"
#include "game/minigame/MastermindBoard.h"
#include "game/scene/SceneInterface.h"

namespace RUV::Minigame {

// The colour-code puzzle: the player drags coloured pieces from the pool onto the holes of the current
// row; a full row is scored with markers; a right row wins, a failed last row clears the board for a
// new combination; the hint lays the combination into the current row. Ends with the faded ending.
class Mastermind : public IMinigame {
public:
    enum class Phase { Opening, Play, Retry, Won, Solving, Ending };

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_; }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    Phase phase() const { return phase_; }
    const MastermindBoard& rules() const { return rules_; }
    const std::string& folder() const { return board_.folder; }
    const std::string& section() const { return board_.section; }
    // The layer slot of piece `piece` / hole `hole` of the rules.
    int pieceSlot(int piece) const { return pieceSlots_[piece]; }
    int holeSlot(int hole) const { return holeSlots_[hole]; }
    const std::vector<std::unique_ptr<SceneObject>>& elements() const { return layers_.slots(); }
    // Markers of `row` that currently show (of one kind: "correct", "semicorrect", or "" for any).
    int shownMarkers(int row, const char* kind) const;

private:
    struct Marker {
        int slot, row, number;
        MastermindBoard::Marker kind;
    };
    enum Role : int { Decoration = 0, Animation = 1, Piece = 2, Hole = 3, MarkerRole = 4 };

    SceneObject* element(int slot) { return layers_.slots()[slot].get(); }
    void startPlay(int64_t now);
    void takeHint(int64_t now);
    void revealWinningRow(int64_t now);
    void solveStep(int64_t now);
    void dropPiece();
    int grabbedPiece(bool interfaceBusy) const;
    void drawBoard(int64_t now);
    void drawPiece(int piece, int64_t now);
    void drawCentredOn(SceneObject& piece, const SceneObject& hole, bool ignoreFlags);
    void scoreRow(int64_t now);
    void showMarkers(int row, const MastermindBoard::Score& score);

    BoardFolder board_;
    ILoading* own_ = nullptr;
    ILoading* next_ = nullptr;
    SceneInterface interface_;
    LayerBoard layers_;
    MastermindBoard rules_;
    std::vector<int> pieceSlots_;
    std::vector<int> holeSlots_;
    std::vector<Marker> markers_;
    EffectList effects_;
    int dragged_ = -1;
    int grabX_ = -1, grabY_ = -1;
    Phase phase_ = Phase::Opening;
    int64_t phaseTime_ = 0;
    int64_t lastFrame_ = 0;
    int revealed_ = -1;
    bool finished_ = false;
};

} // namespace RUV::Minigame
