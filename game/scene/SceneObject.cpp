/*
 * Implements one scene object or interface element. It loads the object's picture through the
 * background loader, runs timed alpha transitions, draws the picture and any attached animation,
 * and hit-tests the pointer. The flag bits gate each step: Loaded, Visible and InTransition decide
 * drawing, and AnimRunning with Loaded decides the animation's pause state, which draw re-applies
 * every frame. An animation is either shared from a set or an owned clone; the destructor drops
 * the owned one and releases its picture reference.
 */
#include "game/scene/SceneObject.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/BGLoader.h"
#include "engine/render/Render.h"
#include "game/sound/SoundManager.h"
#include "ximage/XImage.h"

namespace RUV {

namespace {

// Scene pictures wait behind the loading screen's own picture but before preloads of later steps.
constexpr int32_t kScenePicturePriority = 50;
constexpr const char* kSceneSoundGroup = "Adventure";

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Bit 1 is the first button of pointer 0, in this frame or in the previous one.
bool pointerDown() { return (Kest3::MouseButtons(0) & 1) != 0; }
bool pointerWasDown() { return (Kest3::MouseButtonsPrev(0) & 1) != 0; }

} // namespace

int TransitionDurationMs(int type) {
    switch (static_cast<Transition>(type)) {
    case Transition::Show:
    case Transition::Hide:
    case Transition::FoundMark: return 250;
    case Transition::HintBlink: return 1000;
    default: return 0;
    }
}

// Show ramps from 0 up to 255, and Hide and FoundMark ramp down. With 125 ms left of 250, Show
// gives 255 minus 127, which is 128. Callers must pass a type whose duration is not zero;
// drawImage only calls this for types 1 to 4.
int TransitionAlphaFactor(int type, int64_t remaining) {
    const int64_t d = TransitionDurationMs(type);
    switch (static_cast<Transition>(type)) {
    case Transition::Show: return static_cast<int>(255 - remaining * 255 / d);
    case Transition::Hide:
    case Transition::FoundMark: return static_cast<int>(remaining * 255 / d);
    // Starts near 1020: the low 8 bits of the alpha run down four times, so the object blinks four times.
    case Transition::HintBlink: return static_cast<int>(remaining * 255 / (d / 4));
    default: return 255;
    }
}

// Any unlisted blend name gives 0.
int SceneBlendCode(const std::string& blendName) {
    if (blendName == "BlendMode.NORMAL") return 1;
    if (blendName == "BlendMode.LIGHTEN" || blendName == "BlendMode.LINEARDODGE" || blendName == "BlendMode.SCREEN")
        return 2;
    if (blendName == "BlendMode.MULTIPLY" || blendName == "BlendMode.DARKEN") return 3;
    return 0;
}

SceneObject::SceneObject(int kind_, std::string name_, ParamList params_, const PsdLayer& layer_, uint32_t flags_)
    : kind(kind_), name(std::move(name_)), params(std::move(params_)), flags(flags_), layer(layer_),
      blend(SceneBlendCode(layer_.blend)) {}

SceneObject::~SceneObject() {
    destroyAnimation();
    if (image_) Kest3::BGLoader_kest3::Instance().ReleaseImage(image_);
}

// The picture is requested only while image_ is empty, so loading again after unload reuses it.
void SceneObject::load(const std::string& folder) {
    set(ObjectFlag::Loaded, true);
    if (!image_ && has(ObjectFlag::OwnImage) && !layer.file.empty())
        image_ = Kest3::BGLoader_kest3::Instance().GetImage(lowerCased(folder + "/" + layer.file), kScenePicturePriority);
    if (animation_ && has(ObjectFlag::Visible) && has(ObjectFlag::AnimRunning)) animation_->paused = 0;
    if (params.has("play") && !params.has("xi"))
        SoundManager::Instance().registerSound(params.get("play"), kSceneSoundGroup);
}

void SceneObject::unload() {
    set(ObjectFlag::Loaded, false);
    if (animation_) animation_->paused = 1;
}

void SceneObject::show(bool fade) {
    // Each fade starts only on an actual change. After hide, Visible is already clear, but
    // InTransition keeps the picture drawn while it fades out.
    if (fade && !has(ObjectFlag::Visible)) startTransition(static_cast<int>(Transition::Show));
    set(ObjectFlag::Visible, true);
}

void SceneObject::hide(bool fade) {
    if (fade && has(ObjectFlag::Visible)) startTransition(static_cast<int>(Transition::Hide));
    set(ObjectFlag::Visible, false);
}

// A new transition replaces any running one and restarts the clock.
void SceneObject::startTransition(int type) {
    set(ObjectFlag::InTransition, true);
    transitionType = type;
    transitionStart = Kest3::TimeMillis();
}

void SceneObject::draw(int ox, int oy, int alpha, const DrawOptions& options) {
    // The pause state is re-applied before drawing, so flag changes since the last frame take
    // effect.
    syncAnimationPause();
    drawImage(ox, oy, alpha, options);
    drawAnimation(ox, oy, options, false);
}

void SceneObject::drawWithoutEffect(int ox, int oy, int alpha) {
    syncAnimationPause();
    drawImage(ox, oy, alpha, {});
    drawAnimation(ox, oy, {}, true);
}

void SceneObject::drawHintEffect(int ox, int oy) { drawAnimation(ox, oy, {}, false); }

void SceneObject::syncAnimationPause() {
    if (animation_) animation_->paused = (has(ObjectFlag::AnimRunning) && has(ObjectFlag::Loaded)) ? 0 : 1;
}

void SceneObject::drawImage(int ox, int oy, int alpha, const DrawOptions& options) {
    // Nothing is drawn until the loader's picture is ready.
    if (!image_ || !image_->IsReady() || !has(ObjectFlag::Loaded)) return;
    if (!has(ObjectFlag::Visible) && !has(ObjectFlag::InTransition)) return;
    const float px = static_cast<float>(options.absolute ? ox : layer.left + ox);
    const float py = static_cast<float>(options.absolute ? oy : layer.top + oy);
    const auto drawAt = [&](int a) {
        image_->Draw(px, py, -1.0f, std::max(options.sourceX, 0), std::max(options.sourceY, 0), options.sourceWidth,
                     options.sourceHeight, static_cast<uint8_t>(a & 0xFF), options.angle, 0xFFFFFFFFu,
                     static_cast<uint32_t>(blend));
    };
    if (has(ObjectFlag::InTransition)) {
        const int64_t remaining = TransitionDurationMs(transitionType) + transitionStart - Kest3::TimeMillis();
        // When the transition has run out, or its type is unknown, the flag is cleared and the
        // picture is drawn plainly below.
        if (remaining < 1 || transitionType < 1 || transitionType > 4) {
            set(ObjectFlag::InTransition, false);
        } else {
            // The caller's alpha is scaled by the factor, then cut to 8 bits in drawAt. For
            // example, alpha 200 with factor 128 draws at 100; HintBlink's factor above 255 wraps,
            // which makes it blink.
            drawAt(static_cast<int>(alpha * TransitionAlphaFactor(transitionType, remaining) / 255));
            return;
        }
    }
    if (has(ObjectFlag::Visible)) drawAt(alpha);
}

void SceneObject::drawAnimation(int ox, int oy, const DrawOptions& options, bool skipHintEffect) {
    if (!animation_ || !has(ObjectFlag::Loaded) || animation_->paused) return;
    if (!has(ObjectFlag::Visible) && !has(ObjectFlag::AnimWhenHidden)) return;
    // The animation is skipped when the last transition set was a hint blink, even after that
    // blink has finished.
    if (skipHintEffect && transitionType == static_cast<int>(Transition::HintBlink)) return;
    // With absolute, the offset was the picture's top-left, so the layer position is subtracted to
    // turn it back into a relative offset for the animation.
    const int ax = options.absolute ? ox - layer.left : ox;
    const int ay = options.absolute ? oy - layer.top : oy;
    animation_->draw(static_cast<float>(ax), static_cast<float>(ay), 1.0f, 1.0f, 1.0f);
}

bool SceneObject::hitTest(int ox, int oy) const {
    int px, py;
    // While pressed, the current position is used; on the release frame, the previous frame's
    // position is used, so a click still counts on release.
    if (pointerDown()) {
        px = Kest3::MouseX(0);
        py = Kest3::MouseY(0);
    } else if (pointerWasDown()) {
        px = Kest3::MouseXPrev(0);
        py = Kest3::MouseYPrev(0);
    } else {
        return false;
    }
    const int lx = px - layer.left - ox;
    const int ly = py - layer.top - oy;
    if (lx < 0 || ly < 0 || lx >= layer.width || ly >= layer.height) return false;
    // With no ready picture, the whole rectangle takes clicks; otherwise only pixels whose top
    // byte is non-zero do.
    if (!image_ || !image_->IsReady()) return true;
    return (image_->GetPixel(lx, ly) >> 24) != 0;
}

void SceneObject::attachSharedAnimation(XImage* animation) {
    // Any owned animation from before is destroyed first, in both attach methods.
    destroyAnimation();
    animation_ = animation;
}

void SceneObject::attachOwnAnimation(std::unique_ptr<XImage> animation) {
    destroyAnimation();
    ownAnimation_ = std::move(animation);
    animation_ = ownAnimation_.get();
}

void SceneObject::destroyAnimation() {
    ownAnimation_.reset();
    animation_ = nullptr;
}

} // namespace RUV
