/*
 * Keeps the phase clock of text and picture steps. begin reads the line's keys and enters
 * FadingIn, and the step calls fadeInOrShow each frame. The step itself moves from FadingOut to
 * Done through enter, and each enter restarts the clock that elapsed measures.
 */
#include "game/story/TimedPhase.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/Loading.h"
#include "game/story/StepKeys.h"
#include "ximage/ParamList.h"

#include <cstdio>

namespace RUV {

void TimedPhase::begin(const IGameItem::StartArgs& args, const char* stepName) {
    own_ = args.ownLoading;
    next_ = args.nextLoading;
    displayTime_ = args.line ? DisplayTimeOf(*args.line) : 0;
    // With a display time a click may also end the step: Time=3000 ends it on a click or after
    // three seconds.
    allowClick_ = (args.line && args.line->has("AllowClick")) || displayTime_ != 0;
    if (!allowClick_) {
        // Without either key nothing would ever end the step and only closing the window would
        // leave it; a click is the way out a player tries first.
        std::printf("%s has neither Time nor AllowClick: a click ends it\n",
                    DescribeStep(stepName, args.main).c_str());
        allowClick_ = true;
    }
    enter(Phase::FadingIn);
}

int64_t TimedPhase::elapsed() const { return Kest3::TimeMillis() - phaseStart_; }

void TimedPhase::enter(Phase phase) {
    phase_ = phase;
    phaseStart_ = Kest3::TimeMillis();
}

void TimedPhase::fadeInOrShow() {
    if (phase_ == Phase::FadingIn) {
        const int64_t ms = elapsed();
        if (own_) own_->drawFadeIn(static_cast<int>(ms));
        // With no own veil, the fade-in ends on the first frame.
        if (!own_ || ms > own_->fadeInTime()) enter(Phase::Shown);
    } else if (phase_ == Phase::Shown) {
        if (allowClick_ && Kest3::MouseButtons(0) != 0) enter(Phase::FadingOut);
        // Phase is checked again so that a click in the same frame does not restart the fade-out
        // clock.
        if (phase_ == Phase::Shown && displayTime_ != 0 && elapsed() > displayTime_) enter(Phase::FadingOut);
    }
}

std::string DescribeStep(const char* stepName, const std::string& main) {
    return std::string("<") + stepName + "=" + main + ">";
}

} // namespace RUV
