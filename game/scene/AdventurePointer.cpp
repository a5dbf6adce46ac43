/*
 * Handles the pointer for an Adventure scene: dragging the view, clicking objects and counting
 * misclicks. The calls depend on each other within a frame. pointerInput clears clickHitObject_
 * when a press begins and builds up dragDistance_ while the button is held. click sets
 * clickHitObject_ when the press lands on an eligible object. countMisclick reads both flags when
 * the button is released.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/scene/Adventure.h"

namespace RUV {

namespace {

// Pointer travel (summed over the press) that turns a click into a drag of the view.
constexpr int kDragThreshold = 33;
// A misclick only counts toward the penalty if it comes within 750 ms of the previous one. Once
// five such misclicks are in a row, each further miss in the window costs one more hint percent.
constexpr int kMisclicksBeforePenalty = 5;
constexpr int64_t kMisclickWindowMs = 750;

bool down() { return (Kest3::MouseButtons(0) & 1) != 0; }
bool wasDown() { return (Kest3::MouseButtonsPrev(0) & 1) != 0; }

// Keeps the view within [0, content - screen]. For example, content 1600, screen 1024 and value
// 700 give 576. Content narrower than the screen gives 0.
int clampedView(int value, int content, int screen) {
    if (value > content - screen) value = content - screen;
    return value < 1 ? 0 : value;
}

} // namespace

bool Adventure::pointerInput() {
    overInterface_ = false;
    if (state_ != SceneState::Play) return false;
    // Whether the press hit an object is kept until its release, where misclicks are counted.
    if (down() && !wasDown()) clickHitObject_ = false;
    overInterface_ = interface_.overInterface();
    if (overInterface_ || !down()) return overInterface_;
    const int x = Kest3::MouseX(0), y = Kest3::MouseY(0);
    if (!wasDown()) {
        dragX_ = x;
        dragY_ = y;
        dragDistance_ = 0;
    }
    // The distance is the sum of per-frame Manhattan moves. At 10 px per frame, the view starts to
    // follow on the fourth frame (40 >= 33). The travel before the threshold is never applied to
    // the view.
    dragDistance_ += std::abs(dragY_ - y) + std::abs(dragX_ - x);
    if (dragDistance_ >= kDragThreshold) {
        SceneScreen& s = current();
        // The view moves against the pointer. Dragging 5 px to the left raises viewX by 5.
        s.viewX = clampedView(s.viewX + (dragX_ - x), s.contentWidth, screenW_);
        s.viewY = clampedView(s.viewY + (dragY_ - y), s.contentHeight, screenH_);
    }
    dragX_ = x;
    dragY_ = y;
    return false;
}

void Adventure::click() {
    // This runs only on the frame the button goes down.
    if (!panesClosed() || !down() || wasDown() || overInterface_ || state_ != SceneState::Play) return;
    const SceneObject* held = interface_.selectedItem();
    std::string item = held ? held->name : std::string();
    const SceneScreen& s = current();
    // Objects are walked from the end of the list to the start, and the first one that gets
    // activated ends the click.
    for (int i = static_cast<int>(objects_.size()) - 1; i >= 0; --i) {
        SceneObject& o = *objects_[static_cast<std::size_t>(i)];
        if (!o.isKind(ObjectKind::ToFind) && !o.isKind(ObjectKind::Object) && !o.isKind(ObjectKind::Link)) continue;
        if (!o.has(ObjectFlag::Loaded) || !o.has(ObjectFlag::Visible)) continue;
        // An inactive object still catches the click if it has a textlock or textlocked parameter.
        if (!o.has(ObjectFlag::Active) && !o.params.has("textlock") && !o.params.has("textlocked")) continue;
        if (!o.hitTest(-s.viewX, -s.viewY)) continue;
        clickHitObject_ = true;
        if (!item.empty()) {
            auto use = std::find(o.data.uses.begin(), o.data.uses.end(), item);
            // Once the held item has been spent on an object, the walk goes on as a plain click. A
            // later object with no uses left can then be activated by the same press.
            if (use == o.data.uses.end()) continue;
            o.data.uses.erase(use);
            interface_.consumeUse();
            item.clear();
            if (o.data.uses.empty()) {
                activate(i);
                return;
            }
            continue;
        }
        if (o.data.uses.empty()) {
            activate(i);
            return;
        }
    }
    // An item that no object accepted is put back, so the next click starts without it.
    if (!item.empty()) interface_.deselect();
}

void Adventure::countMisclick(bool overInterface) {
    const int64_t now = Kest3::TimeMillis();
    if (!down() && wasDown() && dragDistance_ < kDragThreshold && !overInterface && state_ == SceneState::Play) {
        if (clickHitObject_) {
            misclicks_ = 0;
        } else {
            ++misclicks_;
            misclickTime_ = now;
            if (misclicks_ >= kMisclicksBeforePenalty) interface_.subHint(1);
        }
    }
    // This check runs on every call, so a gap longer than 750 ms between misses resets the count.
    if (now - misclickTime_ > kMisclickWindowMs) misclicks_ = 0;
}

} // namespace RUV
