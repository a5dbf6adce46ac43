/*
 * Runs one frame of an adventure scene: Adventure::frame advances the clock, animations and sound,
 * scrolls and clamps the view, drives hint panning, input, timers and clicks, then draws the scene
 * and, on top, the fade for the current state. The state set through setState decides which fade
 * advanceState draws and when Play, Ending or finished_ follow. frameCounter_ stays 0 until the
 * first frame outside FadeIn, when captureFirstFrame draws the scene once more into the loading
 * screen's snapshot. A screen change resets it, so each new screen is captured once.
 */
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "game/scene/Adventure.h"
#include "game/scene/FrameSnapshot.h"
#include "game/scene/ScreenSize.h"
#include "game/sound/SoundManager.h"

namespace RUV {

namespace {

// Engine key codes of the arrow keys.
constexpr int kKeyUp = 130, kKeyDown = 131, kKeyLeft = 132, kKeyRight = 133;

bool keyDown(int code) { return Kest3::KeyState(code) != 0; }

// A view coordinate kept inside the content: at most content - screen, then at least 0.
int clampedView(int value, int content, int screen) {
    // With content 1600 and screen 1024, a value of 700 becomes 576 and -5 becomes 0; content
    // narrower than the screen makes the bound negative, so the view stays at 0.
    if (value > content - screen) value = content - screen;
    return value < 1 ? 0 : value;
}

} // namespace

void Adventure::frame() {
    if (screens_.empty()) {
        finished_ = true;
        return;
    }
    printDiagnostics();
    if (state_ == SceneState::ScreenChange) {
        std::printf("\n Activate 2 \n");
        switchScreen();
        firstFramePrinted_ = false;
        frameCounter_ = 0;
    }
    if (!pendingStep_.empty()) {
        // A nested step runs its own frames, so once a frame has been counted the one begun here
        // is ended before the step and reopened after it.
        if (frameCounter_ != 0) Kest3::EndFrame();
        runNestedStep();
        if (frameCounter_ != 0) Kest3::BeginFrame();
        // When the nested step asks to leave, the rest of this frame is skipped and pendingStep_
        // is left as it is.
        if (interface_.leaveFlag()) return;
    }

    pendingStep_.clear();
    const int64_t now = Kest3::TimeMillis();
    const int64_t delta = now - lastFrame_;
    animations_.updateAll(delta);
    lastFrame_ = now;
    SoundManager::Instance().update();
    const ScreenSize screen = RenderScreenSize();
    screenW_ = screen.width;
    screenH_ = screen.height;

    if (state_ == SceneState::Play) scrollByKeys(delta);
    // The key accumulators hold milliseconds of key hold, and half of that moves the view, so
    // scrolling runs at one pixel per 2 ms and the remainder carries over: 33 ms of Right moves 16
    // pixels and keeps 1. Division and % truncate toward zero, so -33 moves -16 and keeps -1.
    clampView(scrollHorizontal_ / 2, scrollVertical_ / 2);
    scrollHorizontal_ %= 2;
    scrollVertical_ %= 2;
    showScrollArrows();

    // A target is chosen once per hint; while hintTarget_ is set, panStep runs every frame until
    // it clears it.
    if (interface_.hintRequested() && hintTarget_ < 0) findHintTarget();
    if (hintTarget_ >= 0) panStep(now);

    const bool overInterface = pointerInput();
    runTimers(now);
    runGroupConditions();
    click();
    advanceEffects(now, delta);
    drawScene();
    countMisclick(overInterface);
    advanceState(now);

    // The end waits until the interface panes are closed and the scene is in Play.
    if (endRequested_ && panesClosed() && state_ == SceneState::Play) setState(SceneState::Ending);
    if (frameCounter_ == 0 && state_ != SceneState::FadeIn) captureFirstFrame();
}

void Adventure::printDiagnostics() {
    if (firstFramePrinted_) return;
    firstFramePrinted_ = true;
    // Only slot 3 is stamped here, with the first frame after a change; all four are printed as
    // int.
    diagnosticTimes_[3] = Kest3::TimeMillis();
    const auto t = [this](int i) { return static_cast<int>(diagnosticTimes_[i]); };
    std::printf("\nStart change: %d", t(0));
    std::printf("\nStart activate: %d", t(1));
    std::printf("\nStop activate: %d", t(2));
    std::printf("\nNext work: %d \n", t(3));
    std::printf("\nStart-Stop: %d", t(2) - t(1));
    std::printf("\nActivate duration: %d\n", t(3) - t(0));
}

void Adventure::scrollByKeys(int64_t delta) {
    const int d = static_cast<int>(delta);
    if (keyDown(kKeyUp)) scrollVertical_ -= d;
    if (keyDown(kKeyDown)) scrollVertical_ += d;
    if (keyDown(kKeyLeft)) scrollHorizontal_ -= d;
    if (keyDown(kKeyRight)) scrollHorizontal_ += d;
}

void Adventure::clampView(int horizontal, int vertical) {
    SceneScreen& s = current();
    s.viewX = clampedView(s.viewX + horizontal, s.contentWidth, screenW_);
    s.viewY = clampedView(s.viewY + vertical, s.contentHeight, screenH_);
}

void Adventure::showScrollArrows() {
    const SceneScreen& s = current();
    // Each arrow shows while the view can still move that way: 1 while viewX is above 0, 3 while
    // it is short of contentWidth - screenW_, and 4 and 2 likewise for viewY.
    interface_.setArrow(1, s.viewX != 0);
    interface_.setArrow(4, s.viewY != 0);
    interface_.setArrow(3, s.contentWidth - screenW_ != s.viewX);
    interface_.setArrow(2, s.contentHeight - screenH_ != s.viewY);
}

void Adventure::advanceEffects(int64_t now, int64_t delta) {
    for (auto& o : objects_) {
        // Only findable objects, plain objects and links carry per-object effects; a dead effect
        // is released and the object is skipped for this frame.
        if (!o->isKind(ObjectKind::ToFind) && !o->isKind(ObjectKind::Object) && !o->isKind(ObjectKind::Link)) continue;
        XImage* effect = o->animation();
        if (!effect) continue;
        if (effect->state.dead) {
            o->destroyAnimation();
            continue;
        }
        // The effect reads the clock as 't' and half the object's width and height as 'r' and 'p',
        // e.g. 60 and 40 for a 120 by 80 object.
        effect->setVariable('t', static_cast<float>(now));
        effect->setVariable('r', static_cast<float>(o->width() / 2));
        effect->setVariable('p', static_cast<float>(o->height() / 2));
        effect->update(delta);
        if (effect->paused) o->set(ObjectFlag::AnimRunning, false);
    }
}

// Everything the player sees of the scene in one frame; the first-frame snapshot draws it once more.
void Adventure::drawScene() {
    const SceneScreen& s = current();
    // Objects sit in content coordinates, so drawing offsets them by minus the view: with viewX
    // 300, an object at x 350 appears at 50.
    const int ox = -s.viewX, oy = -s.viewY;
    const int px = Kest3::MouseX(0), py = Kest3::MouseY(0);
    for (auto& o : objects_) {
        const bool link = o->isKind(ObjectKind::Link);
        // Inactive links are hidden; active ones, while no pane is open, show only while the
        // pointer, converted to content coordinates, lies strictly inside their box.
        if (link && !o->has(ObjectFlag::Active)) {
            o->hide(true);
        } else if (link && panesClosed()) {
            const int lx = px + s.viewX, ly = py + s.viewY;
            const bool inside = lx > o->x() && lx < o->x() + o->width() && ly > o->y() && ly < o->y() + o->height();
            if (inside) o->show(true);
            else o->hide(true);
        }
        // Objects carrying a hint effect are drawn plain here and get their effect in the second
        // loop, so the effect lies above every object. Links draw at alpha 204, everything else at
        // 255.
        if (o->animation() && o->has(ObjectFlag::HintOnTop)) {
            std::printf("rysuje sprite bez fx'ow\n");
            o->drawWithoutEffect(ox, oy, link ? 204 : 255);
        } else {
            o->draw(ox, oy, link ? 204 : 255);
        }
    }
    for (auto& o : objects_) {
        if (!o->animation() || !o->has(ObjectFlag::HintOnTop)) continue;
        std::printf("rysuje fx hinta na gorze\n");
        o->drawHintEffect(ox, oy);
    }
    // In a normal frame advanceState draws the interface and carried item; the snapshot pass draws
    // them here because advanceState does not run in it.
    if (capturing_) {
        interface_.frame();
        drawCarriedItem();
    }
}

void Adventure::advanceState(int64_t now) {
    interface_.frame();
    // Milliseconds since setState last ran.
    const int elapsed = static_cast<int>(now - stateStart_);
    switch (state_) {
    case SceneState::Ending:
        // Without an end transition the scene finishes at once; otherwise it finishes only after
        // the fade-out has run past its time.
        if (!endTransition_) {
            finished_ = true;
            break;
        }
        endTransition_->drawFadeOut(elapsed);
        if (elapsed > endTransition_->fadeOutTime()) finished_ = true;
        break;
    case SceneState::ScreenChange:
        if (loading_) loading_->drawFadeOut(elapsed);
        break;
    case SceneState::FadeIn:
        if (loading_) loading_->drawFadeIn(elapsed);
        // A missing loading screen skips the fade and goes straight to Play.
        if (!loading_ || elapsed > loading_->fadeInTime()) setState(SceneState::Play);
        break;
    default: break;
    }
    // Drawn last, so the carried item stays above any fade.
    drawCarriedItem();
}

void Adventure::drawCarriedItem() {
    SceneObject* item = interface_.selectedItem();
    if (!item || !item->has(ObjectFlag::Visible) || item->has(ObjectFlag::InTransition)) return;
    // The item hangs beside the software cursor, centred on its right edge; windowed, where the
    // system draws the pointer and the software cursor is not loaded, it is centred on the pointer.
    Kest3::Picture& cursor = SoftwareCursor();
    const int cursorWidth = cursor.IsReady() ? cursor.GetWidth() : 0;
    // E.g. pointer x 400, cursor width 32 and item width 60 give x 402.
    const int x = Kest3::MouseX(0) + cursorWidth - item->width() / 2;
    const int y = Kest3::MouseY(0);
    item->draw(x, y, 255, DrawOptions{.absolute = true});
}

// The loading screen keeps a picture of the scene's first real frame for the next transition. The
// second pass only draws: clicks, timers and actions already ran in this frame.
void Adventure::captureFirstFrame() {
    // Setting the counter first keeps frame() from capturing again on later frames of this screen.
    frameCounter_ = 1;
    CaptureFirstFrame(loading_, [this] {
        capturing_ = true;
        drawScene();
        capturing_ = false;
    });
}

} // namespace RUV
