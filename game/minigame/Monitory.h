#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/minigame/BoardFolder.h"
#include "game/minigame/IMinigame.h"
#include "game/scene/SceneInterface.h"
#include "gui/ScreenManager.h"

namespace RUV::Minigame {

// The camera desk: a twelve-key keypad guards it; once the four-key code is in, the player steps
// through four camera feeds and switches each camera's recording off, and the desk is done when no
// camera records. The board is one GUI screen; the main argument is not used.
class Monitory : public IMinigame {
public:
    static constexpr int kKeys = 12;
    static constexpr int kCameras = 4;
    // The one desk the cameras are watched from, and the controls it works with there.
    static constexpr const char* kArt = "MG_R4_monitor";
    static std::vector<std::string> DeskControls();

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_ || interface_.leaveFlag(); }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    int codeIndex() const { return codeIndex_; }
    bool codeAccepted() const { return codeAccepted_; }
    int camera() const { return camera_; }
    bool recording(int camera) const { return recording_[camera - 1]; }
    const std::string& art() const { return art_; }
    ScreenManager* screens() { return screens_.get(); }
    SceneInterface& interface() { return interface_; }

private:
    std::string control(const std::string& name) const { return art_ + "/" + name; }
    std::string control(const char* prefix, int n) const { return art_ + "/" + prefix + std::to_string(n); }
    void readDesk();
    void showDesk();
    void readKeypad();
    void pressKey(int key);
    void wrongEntry();

    BoardFolder board_;
    std::string art_;
    std::unique_ptr<ScreenManager> screens_;
    SceneInterface interface_;
    int codeIndex_ = 0;
    int camera_ = 1;
    std::array<bool, kCameras> recording_{};
    bool codeAccepted_ = false;
    bool codeSoundPlayed_ = false;
    bool helpPending_ = false;
    bool finished_ = false;
};

} // namespace RUV::Minigame
