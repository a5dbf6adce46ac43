#pragma once
// The hidden-object scene, story step "RunAdventure": one or more screens (art folders) whose layers
// become objects to find, to click, to use items on, links between screens and invisible action
// objects; an interface of panes over them. Main thread only.
//
// Source files: AdventureLoad.cpp (start, destroy), AdventureFrame.cpp (the frame and its drawing),
// AdventurePointer.cpp (drag, clicks, misclicks), AdventureHint.cpp (hint target and pan),
// AdventureNested.cpp (screen switch and nested steps), AdventureActions.cpp (activation and triggers).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Sound.h"
#include "game/IGameItem.h"
#include "game/LanguageTable.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneObject.h"
#include "ximage/ParamList.h"
#include "ximage/XImage.h"

namespace RUV {

enum class SceneState : int { FadeIn = 0, Play = 1, Pan = 2, ScreenChange = 3, Ending = 5 };

class Adventure : public IGameItem {
public:
    // The dialog step ("RunDialog") lives in the story library above this one; the registry tells the
    // scene where to find it so that an object can open a dialog inside the scene.
    using DialogSource = std::function<IGameItem*()>;

    explicit Adventure(const MinigameTable* minigames = nullptr, DialogSource dialog = {});
    ~Adventure() override;

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override;
    bool leaveRequested() override;
    void destroy() override;
    int stepKind(const ParamList&) override { return SceneLike; }

    // Runs an object's actions (a click, a found object, a fired trigger).
    void activate(int index);
    // Moves up to `count` to-find objects from the random pool onto the to-find list.
    void addRandom(int count);
    // Where the hint search draws its random numbers (0..32767): the game's own generator unless
    // replaced, so that a test can feed the search draws it never accepts.
    using RandomSource = std::function<int()>;
    void setHintRandom(RandomSource source) { hintRandom_ = std::move(source); }

    SceneState state() const { return state_; }
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // The first object of that name, or -1.
    int findObject(const std::string& objectName) const;
    const SceneScreen* screen(int index) const;
    int screenCount() const { return static_cast<int>(screens_.size()); }
    int currentScreen() const { return currentScreen_; }
    SceneInterface& sceneInterface() { return interface_; }
    int misclickCount() const { return misclicks_; }
    int hintTarget() const { return hintTarget_; }
    const std::string& pendingStep() const { return pendingStep_; }

private:
    // Loading.
    void loadScreen(int index, const std::string& folder, int screenCount);
    void addLayerObject(SceneScreen& screen, int screenIndex, int& layerIndex);
    void afterLoad();
    void reportUnknownItems() const;

    // The frame's parts, in their order.
    void printDiagnostics();
    void scrollByKeys(int64_t delta);
    void clampView(int horizontal, int vertical);
    void showScrollArrows();
    bool pointerInput();
    void advanceEffects(int64_t now, int64_t delta);
    void drawScene();
    void countMisclick(bool overInterface);
    void advanceState(int64_t now);
    void drawCarriedItem();
    void captureFirstFrame();

    // Clicks and hints.
    void click();
    void findHintTarget();
    int pickHintCandidate(const std::function<bool(const SceneObject&)>& qualifies, int oneIn);
    void panStep(int64_t now);

    // Screens and nested steps.
    void switchScreen();
    void runNestedStep();
    // The screen whose folder equals `folder` without regard to case, or -1.
    int screenOfFolder(const std::string& folder) const;

    // Actions.
    void runActionKeys(int index);
    void activateKindWork(int index, bool& stop);
    void queueLines(const ParamList& params, const char* key);
    void forTargets(const ParamList& params, const char* key, std::initializer_list<ObjectKind> kinds,
                    const std::function<void(int)>& onObject, const std::function<void(int)>& onPane);
    void hideObject(int index, bool fade);
    void showObject(int index, bool fade);
    void lockObject(int index);
    void unlockObject(int index);
    void startFoundEffect(int index);
    void showPartner(ObjectKind kind, const std::string& partnerName, int transition);
    void setShadows(const std::string& shadowName, bool visible);
    void listToFind(SceneObject& object);
    void arm(int index);
    void runTimers(int64_t now);
    void runGroupConditions();
    bool allCollected(const ParamList& params) const;
    bool allVisible(const ParamList& params) const;
    void animationKey(const ParamList& params, const char* key);
    void soundKeys(const ParamList& params);
    void nestedStepKeys(const ParamList& params);

    std::u16string langText(const std::string& key) const;
    std::u16string inventoryText(const std::string& key) const;
    SceneScreen& current() { return *screens_[static_cast<std::size_t>(currentScreen_)]; }
    bool panesClosed() const { return !interface_.modalOpen(); }
    void setState(SceneState state);

    const MinigameTable* minigames_;
    DialogSource dialogSource_;

    ILoading* loading_ = nullptr;
    ILoading* endTransition_ = nullptr;
    int64_t diagnosticTimes_[4] = {0, 0, 0, 0};
    bool firstFramePrinted_ = false;
    int frameCounter_ = 0;
    std::string name_;
    bool wide_ = false;
    std::string pendingStep_;
    std::string pendingArgs_[4];
    SceneState state_ = SceneState::FadeIn;
    int64_t stateStart_ = 0;
    std::string linkTarget_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    SceneInterface interface_;
    std::vector<std::unique_ptr<SceneScreen>> screens_;
    int currentScreen_ = 0;
    bool finished_ = false;
    std::string langSection_, commentsSection_;
    int misclicks_ = 0;
    int64_t misclickTime_ = 0;
    std::vector<std::pair<int, Kest3::VoiceHandle>> playingSounds_;
    int64_t lastFrame_ = 0;
    int scrollVertical_ = 0, scrollHorizontal_ = 0;
    int dragX_ = 0, dragY_ = 0, dragDistance_ = 0;
    XImageSet animations_;
    int hintTarget_ = -1, lastHintTarget_ = -1;
    RandomSource hintRandom_;  // empty: Kest3::Rand
    bool endRequested_ = false;

    // Beyond the recorded fields: the scene's own language table (one table per user), the line the
    // step was started with, the screen size read every frame, and this frame's click outcome.
    LanguageTable texts_;
    ParamList line_;
    std::string interfaceFolder_;
    std::vector<std::string> itemIds_;  // names of the scene's inventory item layers
    int screenW_ = 1024, screenH_ = 768;
    bool clickHitObject_ = false;
    bool overInterface_ = false;  // this frame's answer of the interface's input step
    bool capturing_ = false;
    bool started_ = false;
    int activationDepth_ = 0;
};

} // namespace RUV
