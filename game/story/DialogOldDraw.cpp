// The dialog's frame: waits and clicks, then the pictures, the interface, the texts and the fades.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "game/scene/FrameSnapshot.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "game/story/DialogOld.h"

namespace RUV {

namespace {

// How far a shaken picture trembles, in pixels.
constexpr double kShakeAmplitude = 6.0;

bool pointerDown() { return (Kest3::MouseButtons(0) & 1) != 0; }
bool pointerWasDown() { return (Kest3::MouseButtonsPrev(0) & 1) != 0; }

// Scales value by e/d. For example, e=250, d=1000 and value=255 give 63. When d is zero or
// negative the full value comes back at once.
int fraction(int64_t e, int64_t d, int value) {
    return d > 0 ? int(int64_t(value) * e / d) : value;
}

} // namespace

// Each frame updates and then draws. Only on the first frame, CaptureFirstFrame gets a redraw with
// capturing_ set, so that drawFades is skipped and the text states are not advanced twice.
void DialogOld::frame() {
    const int64_t now = Kest3::TimeMillis();
    update(now);
    draw(now);
    if (frameCounter_ == 0) {
        frameCounter_ = 1;
        CaptureFirstFrame(own_, [this, now] {
            capturing_ = true;
            draw(now);
            capturing_ = false;
        });
    }
    // Leaving waits until any modal of the interface is closed.
    if (interface_.leaveFlag() && !interface_.modalOpen())
        finished_ = true;
}

void DialogOld::update(int64_t now) {
    // A timed wait that has run out lets the script go on in this same frame.
    if (waitState_ == WaitingForTime && now >= deadline_)
        waitState_ = Running;
    if (waitState_ == Running)
        runScript(now);

    const bool overInterface = interface_.overInterface();
    const bool down = pointerDown();
    // Only a press edge counts: the button is down now but was not on the previous frame, no modal
    // is open and the pointer is not over the interface.
    if (down && !pointerWasDown() && !interface_.modalOpen() && !overInterface) {
        const int x = Kest3::MouseX(0), y = Kest3::MouseY(0);
        // A press inside the text rectangle drags the text and never ends a click wait.
        if (x >= textX_ && x < textX_ + textW_ && y >= textY_ && y < textY_ + textH_) {
            current_.startDrag(y, now);
        } else if (waitState_ == WaitingForClick) {
            stopVoices();
            waitState_ = Running;
        }
    }
    current_.update(now, down, Kest3::MouseY(0));

    SoundManager::Instance().update();
    // The elapsed time is clamped at zero so the animations never step backwards.
    animations_.updateAll(std::max<int64_t>(0, now - lastFrameMs_));
    lastFrameMs_ = now;
}

// Draw order: background, dialog pictures, interface, non-popup interface pictures, texts, then
// fades.
void DialogOld::draw(int64_t now) {
    if (background_)
        background_->draw(0, 0, 255);
    for (Picture& picture : dialogPictures_)
        drawPicture(picture, now);
    interface_.frame();
    for (Picture& picture : interfacePictures_)
        if (!picture.popup)
            picture.object->draw(0, 0, 255);
    drawTexts(now);
    if (!capturing_)
        drawFades(now);
}

void DialogOld::drawPicture(Picture& picture, int64_t now) {
    SceneObject& o = *picture.object;
    Movement& m = picture.movement;
    if (m.type == Movement::None) {
        o.draw(0, 0, 255);
        return;
    }
    // Elapsed time is capped at the duration, so the final frame lands exactly on the target
    // position.
    const int64_t e = std::min<int64_t>(now - m.startMs, m.duration);
    const int d = m.duration;
    const int x = o.x(), y = o.y(), w = o.width(), h = o.height();
    // Without a renderer, movements use a 1024x768 screen.
    int W = 1024, H = 768;
    if (Kest3::IRender* render = Kest3::GetRender()) {
        float fw = 0, fh = 0, unused = 0;
        render->GetLogicalSize(fw, fh, unused);
        W = int(fw);
        H = int(fh);
    }
    int px = x, py = y, alpha = 255;
    if (m.type == Movement::Showing) {
        switch (m.direction) {
        // Slides in from just off the left edge. Example: x=100 and w=200 at half time give
        // 150-200 = -50, ending at x.
        case DialogCommand::Left: px = fraction(e, d, x + w) - w; break;
        // Starts at the screen bottom, py=H, and rises to y.
        case DialogCommand::Down: py = H - fraction(e, d, H - y); break;
        case DialogCommand::Right: px = W - fraction(e, d, W - x); break;
        case DialogCommand::Up: py = fraction(e, d, y + h) - h; break;
        default: alpha = fraction(e, d, 255); break;
        }
    } else if (m.type == Movement::Hiding) {
        switch (m.direction) {
        // Hiding mirrors showing: the picture moves from its place to just off the edge in the
        // given direction.
        case DialogCommand::Left: px = x - fraction(e, d, x + w); break;
        case DialogCommand::Down: py = y + fraction(e, d, H - y); break;
        case DialogCommand::Right: px = x + fraction(e, d, W - x); break;
        case DialogCommand::Up: py = y - fraction(e, d, y + h); break;
        default: alpha = 255 - fraction(e, d, 255); break;
        }
    } else {
        // A shaken picture trembles in place for the effect's time.
        const double t = double(e);
        // The product of sin and cos stays within plus or minus 1, so each offset stays within 6
        // px of the resting spot.
        px = x + int(kShakeAmplitude * std::sin(0.02 * t) * std::cos(0.03 * t));
        py = y + int(kShakeAmplitude * std::cos(0.02 * t) * std::sin(0.03 * t));
    }
    // A hiding picture is no longer visible, yet its way out is drawn.
    const bool visible = o.has(ObjectFlag::Visible);
    o.set(ObjectFlag::Visible, true);
    o.draw(px, py, alpha, DrawOptions{.absolute = true});
    o.set(ObjectFlag::Visible, visible);
    // Once the time is up, the movement is dropped and later frames draw the picture plainly.
    if (e >= d)
        m.type = Movement::None;
}

void DialogOld::drawTexts(int64_t now) {
    const int64_t f = textFadeMs_;
    const int64_t e = std::min<int64_t>(now - textClock_, f);
    const bool ended = e >= f;
    // With f=400 and e=100, the old text is drawn at 192 and the new at 63. A zero fade time shows
    // the new text fully and the old one not at all.
    const int fadingOut = f > 0 ? int(255 - e * 255 / f) : 0;
    const int fadingIn = f > 0 ? int(e * 255 / f) : 255;
    const BitmapFont& font = GlobalFont();
    if (textState_ == PreviousFadesOut || textState_ == CrossFade)
        previous_.draw(font, textX_, textY_, fadingOut, textColour_);
    if (textState_ == CurrentShown)
        current_.draw(font, textX_, textY_, 255, textColour_);
    if (textState_ == CurrentFadesIn || textState_ == CrossFade)
        current_.draw(font, textX_, textY_, fadingIn, textColour_);
    // States only advance on real frames, not during the first-frame capture.
    if (ended && !capturing_) {
        if (textState_ == PreviousFadesOut)
            textState_ = NoText;
        else if (textState_ == CrossFade || textState_ == CurrentFadesIn)
            textState_ = CurrentShown;
    }
}

void DialogOld::drawFades(int64_t now) {
    if (!fadeInDone_) {
        if (!own_) {
            fadeInDone_ = true;
        } else if (now - waitStart_ > own_->fadeInTime()) {
            fadeInDone_ = true;
        } else {
            // Only the first frame is veiled: the loading screen fades in over the snapshot it takes
            // of that frame, and a wait ending early must not bring the veil back.
            if (frameCounter_ == 0)
                own_->drawFadeIn(int(now - waitStart_));
            return;
        }
    }
    // The fade-out starts only after the script has ended, and only once, since finished_ then
    // blocks it.
    if (waitState_ != ScriptEnded || finished_)
        return;
    if (!next_) {
        finished_ = true;
    } else {
        // deadline_ was set to the end time by runScript, so the fade-out counts from there.
        next_->drawFadeOut(int(now - deadline_));
        if (now - deadline_ <= next_->fadeOutTime())
            return;
        finished_ = true;
    }
    std::printf("primary music: %f", double(savedMusic_));
    // Reached once, on the frame that sets finished_.
    restoreMusic();
}

} // namespace RUV
