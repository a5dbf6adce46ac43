/*
 * Chooses and shows a hint. findHintTarget tries object kinds in a fixed order of preference, each
 * through pickHintCandidate's random draw, which avoids repeating the last target, and then
 * switches the scene to Pan. panStep then runs each frame from the frame loop and waits out a
 * duration that grows with the distance to the target. After that it moves the view to centre the
 * target, attaches the hint effect and returns to Play. When nothing qualifies, the hint is
 * refunded.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Rand.h"
#include "game/scene/Adventure.h"
#include "game/sound/SoundManager.h"

namespace RUV {

namespace {

// Each pass picks a candidate with probability 1/25 (1/5 for links), so the expected number of passes
// is small; past this many the first candidate is taken so that a frame can never spin for long.
constexpr int kMaxHintPasses = 1000;

// The view stays within content minus screen and never goes below 0.
int clampedView(int value, int content, int screen) {
    if (value > content - screen) value = content - screen;
    return value < 1 ? 0 : value;
}

// Links pass needVisible false, since drawScene hides links unless the pointer is over them.
bool hintable(const SceneObject& o, bool needVisible) {
    return o.has(ObjectFlag::Loaded) && o.has(ObjectFlag::Active) && (!needVisible || o.has(ObjectFlag::Visible)) &&
           !o.params.has("no_hint");
}

} // namespace

int Adventure::pickHintCandidate(const std::function<bool(const SceneObject&)>& qualifies, int oneIn) {
    const int count = static_cast<int>(objects_.size());
    int firstCandidate = -1;
    for (int pass = 0; pass < kMaxHintPasses; ++pass) {
        for (int i = 0; i < count; ++i) {
            // The last target is skipped so that repeated hints move around; each qualifying
            // object, in index order, is taken with chance 1/oneIn, and hintRandom_, when set,
            // replaces the engine's random source.
            if (i == lastHintTarget_ || !qualifies(*objects_[static_cast<std::size_t>(i)])) continue;
            if (firstCandidate < 0) firstCandidate = i;
            if ((hintRandom_ ? hintRandom_() : Kest3::Rand()) % oneIn == 0) return i;
        }
        // If a whole pass finds no qualifying object, no later pass can, so the loop stops.
        if (firstCandidate < 0) break;
    }
    if (firstCandidate >= 0) return firstCandidate;
    // Only the last target qualifies: show it again rather than nothing.
    if (lastHintTarget_ >= 0 && lastHintTarget_ < count && qualifies(*objects_[static_cast<std::size_t>(lastHintTarget_)]))
        return lastHintTarget_;
    return -1;
}

void Adventure::findHintTarget() {
    const auto ofKind = [](ObjectKind kind) {
        return [kind](const SceneObject& o) { return o.isKind(kind) && hintable(o, true); };
    };
    // Preference order: visible findable objects, then visible plain objects, then links to
    // screens with work left, then any hintable link.
    int pick = pickHintCandidate(ofKind(ObjectKind::ToFind), 25);
    if (pick < 0) pick = pickHintCandidate(ofKind(ObjectKind::Object), 25);
    if (pick < 0) {
        // A link is worth a hint when the screen it leads to still holds something to find.
        const auto leadsToWork = [this](const SceneObject& link) {
            if (!link.isKind(ObjectKind::Link) || !hintable(link, false)) return false;
            const std::string target = link.params.get("target");
            for (const auto& o : objects_) {
                // Only the first screen's objects are loaded at start, so an unloaded, active,
                // visible object marks a screen still to visit; it counts when its folder equals
                // the link's target.
                if (o->has(ObjectFlag::Loaded) || !o->has(ObjectFlag::Active) || !o->has(ObjectFlag::Visible)) continue;
                if ((o->isKind(ObjectKind::Object) || o->isKind(ObjectKind::ToFind)) && o->data.screenFolder == target)
                    return true;
            }
            return false;
        };
        pick = pickHintCandidate(leadsToWork, 5);
    }
    if (pick < 0)
        pick = pickHintCandidate([](const SceneObject& o) { return o.isKind(ObjectKind::Link) && hintable(o, false); }, 5);
    if (pick < 0) {
        // With nothing to point at, the hint is given back and play resumes.
        interface_.refundHint();
        setState(SceneState::Play);
        std::printf("hint fix test - breakinnnnnn1\n");
        return;
    }
    hintTarget_ = lastHintTarget_ = pick;
    setState(SceneState::Pan);
}

void Adventure::panStep(int64_t now) {
    if (hintTarget_ >= static_cast<int>(objects_.size())) {
        hintTarget_ = -1;
        return;
    }
    SceneObject& t = *objects_[static_cast<std::size_t>(hintTarget_)];
    SceneScreen& s = current();
    const int vx = s.viewX, vy = s.viewY;
    // The target view centres the object: x 1400 and width 100 on a 1024-wide screen give 938
    // before clamping.
    int tx = t.x() + t.width() / 2 - screenW_ / 2;
    int ty = t.y() + t.height() / 2 - screenH_ / 2;
    const int distance = std::abs(vy - ty) + std::abs(vx - tx);
    // The duration grows with the square root of the Manhattan distance: 400 pixels give (20 + 1)
    // * 50 = 1050 ms.
    const int64_t length = static_cast<int64_t>((std::sqrt(static_cast<double>(distance)) + 1.0) * 50.0);
    int64_t elapsed = std::min<int64_t>(now - stateStart_, length);
    tx = clampedView(tx, s.contentWidth, screenW_);
    ty = clampedView(ty, s.contentHeight, screenH_);
    // A target already in view ends the wait at once.
    if (tx == vx && ty == vy) elapsed = length;
    if (elapsed != length) return;

    // The view stays put until length has elapsed. At that point the cosine argument is 6.28, k is
    // just under 1, and the truncated view lands within a pixel of the clamped target.
    const double k = (std::cos(3.14 * static_cast<double>(elapsed) / static_cast<double>(length) + 3.14) + 1.0) * 0.5;
    s.viewX = static_cast<int>(vx + (tx - vx) * k);
    s.viewY = static_cast<int>(vy + (ty - vy) * k);
    // Effect and sound follow only while the interface still reports the request. Findable objects
    // also blink their Found partner and links blink themselves, while HintOnTop makes drawScene
    // draw the effect above all objects.
    if (interface_.hintRequested()) {
        interface_.refundHint();
        if (t.isKind(ObjectKind::ToFind)) showPartner(ObjectKind::Found, t.name, static_cast<int>(Transition::HintBlink));
        t.attachOwnAnimation(interface_.createEffect("fx_hint", t.x(), t.y(), t.width(), t.height()));
        t.set(ObjectFlag::AnimRunning | ObjectFlag::HintOnTop, true);
        if (t.isKind(ObjectKind::Link)) t.startTransition(static_cast<int>(Transition::HintBlink));
        SoundManager::Instance().play("hint", 1.0f, false, false);
        std::printf("play sound hint\n");
    }
    hintTarget_ = -1;
    setState(SceneState::Play);
}

} // namespace RUV
