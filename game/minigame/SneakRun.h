#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/minigame/IMinigame.h"
#include "game/minigame/SneakVariant.h"
#include "game/scene/SceneInterface.h"
#include "gui/ScreenManager.h"

class XImageSet;

namespace RUV::Minigame {

// The crossing both sneaking minigames play: the heroine steps from spot to spot on the player's
// clicks while a danger comes and goes; a click during the danger gets her caught (a line, a sound and
// the crossing from the start), and from the last spot she walks on to the exit by herself. The board
// is a GUI screen built from the main argument as written, with the animations of its "xi" layers
// drawn over it. The two classes differ in where the danger comes from and in what the exit does.
class SneakRun : public IMinigame {
public:
    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_ || interface_.leaveFlag(); }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    const std::string& variant() const { return variant_; }
    const std::string& display() const { return display_; }
    int pathLength() const { return variantRow_ ? variantRow_->pathLength : 0; }
    // The controls a crossing of that path length works with on its board: the path, and the ones
    // the board must also have.
    static std::vector<std::string> PathControls(int pathLength);
    static std::vector<std::string> BoardControls(int pathLength);
    int position() const { return position_; }
    bool danger() const { return danger_; }
    bool reloadPending() const { return reloadPending_; }
    bool ending() const { return ending_; }
    ScreenManager* screens() { return screens_.get(); }
    SceneInterface& interface() { return interface_; }
    XImageSet* images() { return images_.get(); }

protected:
    SneakRun(SneakClass owner, const char* soundGroup, const char* tag);
    ~SneakRun() override;

    // ---- what each class does its own way ----
    // Sounds registered before the shared ones.
    virtual void registerOwnSounds() {}
    // The class's part of a reset, before the shared one.
    virtual void resetDanger() {}
    // Once per step: whether the danger is on now.
    virtual void stepDanger() = 0;
    // Every frame after the panes had their input.
    virtual void watchPanes() {}
    virtual void exitClicked() = 0;
    // Before she is caught and before a hint ends the crossing.
    virtual void silenceDanger() {}
    // Whether the "xi" animations run and are drawn.
    virtual bool animationsOn() const { return true; }
    // She stands at the exit (every frame while she does).
    virtual void atExit() {}
    // At destroy: what the class kept of the run.
    virtual void endRun() {}

    // ---- for the classes ----
    void play(const char* sound) const;
    void catchHer() { caught_ = true; }
    // Hides the spots, the danger mark and the exit of the current board.
    void hidePath();
    void reset();
    // Loads the animations of the visible "xi" layers of `folder` into `set`.
    static void loadAnimations(const std::string& folder, XImageSet& set);
    bool panesOpen() const { return interface_.modalOpen(); }
    // Takes over another board of the same class: its screen, names and path.
    bool enterBoard(const std::string& folder, const std::string& display, const std::string& variant);

    std::unique_ptr<ScreenManager> screens_;
    std::unique_ptr<XImageSet> images_;
    SceneInterface interface_;
    std::string variant_;
    std::string display_;
    const SneakVariant* variantRow_ = nullptr;
    bool danger_ = false;
    bool ending_ = false;    // a hint was used, or the last exit taken: finish once the dialog is closed
    bool finished_ = false;

private:
    std::string control(const std::string& name) const { return display_ + "/" + name; }
    std::vector<std::string> pathControls() const { return PathControls(pathLength()); }
    bool boardReady(const std::string& folder);
    void step();
    void showPosition();
    void readSpots();
    void takeCapture();
    std::string reloadTarget() const;

    const SneakClass owner_;
    const char* const soundGroup_;
    const char* const tag_;
    std::string section_;
    int position_ = 1;
    int stepCount_ = 0;
    int64_t lastFrameMs_ = 0;
    int64_t tick_ = 0;
    int64_t lastStepTick_ = 0;
    bool advancePending_ = false;
    bool reloadPending_ = false;
    bool introPending_ = false;
    bool caught_ = false;
};

} // namespace RUV::Minigame
