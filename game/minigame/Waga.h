#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "game/minigame/BoardFolder.h"
#include "game/minigame/IMinigame.h"
#include "game/minigame/WagaBalance.h"
#include "game/scene/SceneInterface.h"
#include "gui/ScreenManager.h"

namespace RUV::Minigame {

// The balance scale: the player carries the six figures from the shelf onto the six pans and weighs
// with the bar; the balance tips to the heavier side, and equal sides solve it. The board is a GUI
// screen whose named controls are shown and hidden; the main argument is not used.
class Waga : public IMinigame {
public:
    // The one board the scale plays on, and the controls it works with there.
    static constexpr const char* kArt = "MG_R3_waga";
    static std::vector<std::string> BoardControls();

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_ || interface_.leaveFlag(); }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    const WagaBalance& balance() const { return balance_; }
    int held() const { return held_; }
    bool tilted() const { return tilted_; }
    bool solved() const { return solved_; }
    const std::string& folder() const { return board_.folder; }
    ScreenManager* screens() { return screens_.get(); }

private:
    enum class Tilt { Level, Left, Right };

    std::string control(const std::string& name) const { return art_ + "/" + name; }
    bool boardComplete();
    void clearPictures();
    void showPictures(Tilt tilt);
    void handleShelf();
    void handlePans();
    void updateBar();
    void pressBar();
    void drawHeldFigure();

    BoardFolder board_;
    std::string art_;
    std::unique_ptr<ScreenManager> screens_;
    SceneInterface interface_;
    WagaBalance balance_;
    std::array<Kest3::Picture, WagaBalance::kFigures> cursors_;
    int held_ = 0;
    bool tilted_ = false;
    bool weighed_ = false;
    bool barEnabled_ = false;
    bool helpAtStart_ = true;
    bool solved_ = false;
    bool finished_ = false;
};

} // namespace RUV::Minigame
