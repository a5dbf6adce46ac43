#include <cstdio>
#include <functional>
#include <strings.h>

#include "engine/platform/Clock.h"
#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "game/StepLoop.h"
#include "game/scene/Adventure.h"
#include "game/scene/FrameSnapshot.h"
#include "game/sound/SoundManager.h"

namespace RUV {

namespace {

bool sameFolder(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

void drawLoadingPicture(ILoading* loading) {
    if (!loading) return;
    if (Kest3::Picture* picture = loading->picture(); picture && picture->IsReady()) picture->Draw(0, 0);
    loading->drawFadeOut(loading->fadeOutTime());
}

} // namespace

int Adventure::screenOfFolder(const std::string& folder) const {
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (sameFolder(screens_[i]->folder, folder)) return static_cast<int>(i);
    return -1;
}

void Adventure::switchScreen() {
    diagnosticTimes_[1] = Kest3::TimeMillis();
    SoundManager::Instance().stopAllWithFade();
    // One fully covered frame hides the moment the old screen's pictures go and the new ones arrive.
    drawLoadingPicture(loading_);
    Kest3::EndFrame();
    Kest3::BeginFrame();
    Kest3::EndFrame();
    // The story runner ends the frame it began around this one; give it one to end.
    Kest3::BeginFrame();

    const int target = screenOfFolder(linkTarget_);
    if (target >= 0) currentScreen_ = target;
    for (auto& o : objects_) {
        if (!sameFolder(o->data.screenFolder, linkTarget_)) {
            o->unload();
            continue;
        }
        o->load(o->data.screenFolder);
        if (o->animation()) o->animation()->restart();
    }
    setState(SceneState::FadeIn);
    diagnosticTimes_[2] = Kest3::TimeMillis();
}

void Adventure::runNestedStep() {
    std::unique_ptr<Adventure> nestedScene;
    IGameItem* child = nullptr;
    ParamList childLine;
    const std::string* a = pendingArgs_;
    if (pendingStep_ == "HO") {
        nestedScene = std::make_unique<Adventure>(minigames_, dialogSource_);
        child = nestedScene.get();
        childLine.parse("<RunAdventure=" + a[0] + " Help=" + a[2] + ">");
    } else if (pendingStep_ == "Dialog") {
        child = dialogSource_ ? dialogSource_() : nullptr;
        childLine.parse("<Dialog=" + a[2] + " Lang=" + a[3] + ">");
    } else if (minigames_) {
        if (auto found = minigames_->find(pendingStep_); found != minigames_->end()) child = found->second;
        childLine.parse("<Help=" + a[2] + ">");
    }
    if (!child) {
        std::printf("RunAdventure: no step \"%s\" can run inside the scene\n", pendingStep_.c_str());
        return;
    }

    SoundManager::Instance().stopAllWithFade();
    StartArgs args;
    args.main = a[0];
    args.interface = a[1];
    args.character = interface_.portrait();
    args.chapterTitle = interface_.chapterTitle();
    args.line = &childLine;
    args.wide = wide_;
    args.ownLoading = loading_;
    args.nextLoading = loading_;
    child->start(args);
    // The child owns the screen until it ends. Scenes and dialogs take their own first-frame snapshot;
    // a minigame's is taken here, so the loading picture that covers the way back shows the minigame
    // and not what the scene looked like before it. Scenes, dialogs and minigames run the sound
    // manager themselves.
    std::function<void()> snapshot;
    if (pendingStep_ != "HO" && pendingStep_ != "Dialog" && state_ != SceneState::FadeIn)
        snapshot = [this, child] { CaptureFirstFrame(loading_, [child] { child->frame(); }); };
    RunStepToItsEnd(*child, false, snapshot);
    const bool leave = child->leaveRequested();
    interface_.setLeaveFlag(leave);
    if (leave) HintChargeBase() = 0;
    child->destroy();
}

} // namespace RUV
