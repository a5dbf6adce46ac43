#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/minigame/IMinigame.h"
#include "game/scene/SceneInterface.h"
#include "gui/ScreenManager.h"

namespace RUV::Minigame {

// The bars (room 1) or mirrors (room 3): six bars shown closed or open, four buttons each flipping a
// fixed set of them. With all six open the door shows and the next press ends the minigame. The
// mirrors also mark each mirror right or wrong. The board is a GUI screen; the main argument chooses
// the art set, and any other argument is taken as the board's folder as it stands.
class Sztaby : public IMinigame {
public:
    static constexpr int kBars = 6;
    static constexpr int kButtons = 4;

    // The board a main argument names: one of the two art sets by name, or else the argument itself,
    // the board's folder as it stands.
    struct Board {
        enum Set { Bars, Mirrors, Own } set = Own;
        std::string art;  // the art set's name; the folder as written for Own
    };
    static Board BoardOf(const std::string& mainArgument);
    // The controls the bars (and the mirrors' extra lights) are worked with on the board.
    static std::vector<std::string> BoardControls(bool mirrors);

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_ || interface_.leaveFlag(); }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    bool mirrors() const { return mirrors_; }
    bool solved() const { return solved_; }
    bool barOpen(int bar);
    const std::string& folder() const { return folder_; }
    ScreenManager* screens() { return screens_.get(); }
    const SceneInterface& interface() const { return interface_; }

private:
    std::string control(const std::string& name) const { return art_ + "/" + name; }
    std::string control(const char* name, int k) const { return control(name + std::to_string(k)); }
    void chooseArtSet(const std::string& mainArgument, bool wide);
    bool boardComplete();
    void closeAllBars();
    void pressButtons();
    void flipBar(int bar);
    void checkSolved();

    std::string folder_;
    std::string art_;
    std::string section_;
    std::unique_ptr<ScreenManager> screens_;
    SceneInterface interface_;
    bool mirrors_ = false;
    bool helpAtStart_ = false;
    bool setupPending_ = false;
    bool solved_ = false;
    bool finished_ = false;
};

} // namespace RUV::Minigame
