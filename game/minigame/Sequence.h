#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "game/minigame/IMinigame.h"
#include "game/scene/SceneInterface.h"
#include "gui/ScreenManager.h"

namespace RUV::Minigame {

// Buttons pressed in one fixed order: loose bricks (room 1), the safe's keys or the corridor's tiles
// (room 4). A pressed button stays in; a press out of order releases them all with a warning and a
// line. The whole order opens the grate (the safe: its door, and the keys behind it). A demonstration
// plays the order after five seconds without input, and at the start of the corridor. The board is a
// GUI screen chosen by the main argument; an argument naming no variant skips the minigame.
class Sequence : public IMinigame {
public:
    enum class Variant { Bricks, Safe, Corridor };
    static constexpr int kDemoStepMillis = 500;
    static constexpr int kIdleMillis = 5000;

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_ || interface_.leaveFlag(); }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    Variant variant() const { return variant_->kind; }
    const std::vector<int>& order() const { return order_; }
    int index() const { return index_; }
    bool demoRunning() const { return demoRunning_; }
    bool keysTaken() const { return keysTaken_; }
    int overlayAlpha() const { return overlayAlpha_; }
    const std::string& folder() const { return folder_; }
    ScreenManager* screens() { return screens_.get(); }
    const SceneInterface& interface() const { return interface_; }

    struct VariantInfo {
        Variant kind;
        const char* art;
        int buttons;
        std::vector<int> order;  // without the closing -1
        const char* pressSound;
        const char* openSound;
        const char* speaker;     // of the warning line
    };
    // The variant whose art a main argument names; none for any other art.
    static const VariantInfo* FindVariant(const std::string& mainArgument);
    // The controls a variant works with on its board.
    static std::vector<std::string> BoardControls(const VariantInfo& variant);

private:
    std::string control(const std::string& name) const { return art_ + "/" + name; }
    std::string control(const char* name, int k) const { return control(name + std::to_string(k)); }
    bool boardComplete();
    void takeOverlay();
    void drawOverlay();
    void introduce();
    void dropWater();
    void checkEnd(bool pressedNow);
    void watchIdle(bool pressedNow, int64_t now);
    void playDemo(bool pressedNow, int64_t now);
    void stopDemo();
    void openGrate();
    void takePresses();
    void pressButton(int k);
    void wrongPress();
    int pressedInCount();

    const VariantInfo* variant_ = nullptr;
    std::string folder_;
    std::string art_;
    std::string section_;
    std::unique_ptr<ScreenManager> screens_;
    SceneInterface interface_;
    std::vector<int> order_;
    int index_ = 0;
    bool demoRequested_ = false;
    bool demoRunning_ = false;
    int demoShown_ = -1;
    int64_t demoStepTime_ = 0;
    int64_t idleStart_ = 0;
    Kest3::Picture overlay_;
    int overlayAlpha_ = 0;
    bool fadeInPending_ = false;
    bool introPending_ = false;
    bool grateOpened_ = false;
    bool keysTaken_ = false;
    bool finished_ = false;
    int drops_[2] = {0, 0};
};

} // namespace RUV::Minigame
