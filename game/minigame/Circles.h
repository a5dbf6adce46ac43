#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/minigame/BoardFolder.h"
#include "game/minigame/EffectList.h"
#include "game/minigame/IMinigame.h"
#include "game/minigame/LayerBoard.h"
#include "game/minigame/RingsPuzzle.h"
#include "game/scene/SceneInterface.h"

namespace RUV::Minigame {

// The four-rings puzzle: a click on a ring turns it a quarter turn, a click on a way swaps the cells
// that face each other across it; solved when every ring holds its own elements. The rings flash in
// turn to celebrate; a hint makes the puzzle solve itself at double speed. Ends with the faded ending.
class Circles : public IMinigame {
public:
    enum class State : int { Opening = 0, Play = 1, Ending = 2, Turning = 3, Exchanging = 4, Celebrating = 5 };

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_; }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    State state() const { return state_; }
    const RingsPuzzle& puzzle() const { return puzzle_; }
    bool autoSolving() const { return autoSolve_; }
    const std::string& folder() const { return board_.folder; }
    std::size_t effectCount() const { return effects_.size(); }

private:
    enum Kind : int { Plain = 0, Ring = 1, Cell = 2, Way = 3, Animation = 4 };
    struct Point {
        double x = 0, y = 0;
    };

    SceneObject* element(int slot) const { return slot >= 0 ? layers_.slots()[slot].get() : nullptr; }
    bool complete() const;
    int ringOfSlot(int slot) const; // the ring an element slot holds, or -1
    void startMove(const RingsPuzzle::Move& move, int64_t now);
    void celebrate(int64_t now);
    void handleClick(int64_t now);
    void finishMove(int64_t now);
    int32_t ringAngle(int ring, int64_t now) const;
    // The drawn centre of logical cell `k` of `ring` (k 0..3), turning with the ring.
    Point cellCentre(int ring, int k, int64_t now) const;
    void drawCells(int64_t now);
    void setState(State state, int64_t now);

    BoardFolder board_;
    ILoading* own_ = nullptr;
    ILoading* next_ = nullptr;
    SceneInterface interface_;
    LayerBoard layers_;
    RingsPuzzle puzzle_;
    EffectList effects_;
    std::array<int, 4> rings_{};
    std::array<int, 4> cells_{};
    std::array<int, 4> ways_{};
    std::array<Point, 4> offsets_{};
    State state_ = State::Opening;
    int64_t stateTime_ = 0;
    int64_t lastFrame_ = 0;
    int active_ = -1;
    int celebration_ = -1;
    bool autoSolve_ = false;
    bool finished_ = false;
};

} // namespace RUV::Minigame
