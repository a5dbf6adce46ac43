#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/minigame/BoardFolder.h"
#include "game/minigame/EffectList.h"
#include "game/minigame/IMinigame.h"
#include "game/minigame/LayerBoard.h"
#include "game/scene/SceneInterface.h"

namespace RUV::Minigame {

// The jigsaw: pieces lie scattered and turned on start places; the player drags them and turns them by
// double-clicking; an upright piece dropped near its place snaps in. Sparkles celebrate the finished
// picture; a hint flies the remaining pieces home. Ends with the faded ending.
class Puzzle : public IMinigame {
public:
    enum class State : int { Playing = 0, Opening = 1, Ending = 2, Celebrating = 3, Solving = 4 };
    struct Position {
        int x = 0, y = 0;
    };

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_; }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    State state() const { return state_; }
    const std::vector<std::unique_ptr<SceneObject>>& elements() const { return layers_.slots(); }
    // The element slots of the pieces, in layer order.
    std::vector<int> pieceSlots() const;
    Position position(int slot) const { return positions_[slot]; }
    bool rotationEnabled() const { return rotationEnabled_; }
    // The loose pieces, the one drawn on top last.
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    std::size_t effectCount() const { return effects_.size(); }
    const SceneInterface& interface() const { return interface_; }

private:
    enum Kind : int { Picture = 0, Animation = 1 }; // pieces use the jigsaw's piece kinds (2 .. 9)

    SceneObject* element(int slot) const { return layers_.slots()[slot].get(); }
    bool isLoose(int slot) const;
    bool pieceHit(int slot) const;
    void intro();
    void press();
    void release();
    void snap(int slot);
    void drawPieces(int64_t now);
    void solveStep(int64_t now);
    void celebrate(int64_t now);
    void place(int slot);
    void setState(State state, int64_t now);

    BoardFolder board_;
    ILoading* own_ = nullptr;
    ILoading* next_ = nullptr;
    SceneInterface interface_;
    LayerBoard layers_;
    EffectList effects_;
    bool amulet_ = false;
    std::vector<Position> positions_;  // per slot: a piece's current top-left corner
    std::vector<Position> startPlaces_; // centres
    std::vector<int> drawOrder_;        // loose pieces; the dragged one last
    int dragged_ = -1;
    int lastPressed_ = -1;
    Position pressAt_;
    int64_t pressTime_ = 0;
    bool rotationEnabled_ = true;
    std::string snapSound_;
    State state_ = State::Opening;
    int64_t stateTime_ = 0;
    int64_t lastFrame_ = 0;
    int64_t lastSparkle_ = 0;
    bool introDone_ = false;
    bool finished_ = false;
};

} // namespace RUV::Minigame
