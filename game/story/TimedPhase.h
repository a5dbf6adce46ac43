#pragma once
#include <cstdint>
#include <string>

#include "game/IGameItem.h"

namespace RUV {

// The phases shared by the text and picture steps: fading in through the step's own loading screen,
// shown until a click or the display time, fading out, done. Values are the steps' state numbers.
enum class Phase : int { FadingIn = 0, Shown = 1, FadingOut = 2, Done = 3 };

// Timing of one text or picture step.
class TimedPhase {
public:
    // Reads "Time" and "AllowClick" from the line and starts fading in now. A line that would never
    // end (neither key) is made to end on a click, with one console line naming the step.
    void begin(const IGameItem::StartArgs& args, const char* stepName);

    Phase phase() const { return phase_; }
    int64_t elapsed() const;
    void enter(Phase phase);

    // Phase 0 and 1 of a frame: draws the fade-in veil and moves on when it is over; while shown, a
    // pointer button or the display time running out starts the fade-out.
    void fadeInOrShow();

    ILoading* ownLoading() const { return own_; }
    ILoading* nextLoading() const { return next_; }

private:
    Phase phase_ = Phase::Done;
    int64_t phaseStart_ = 0;
    int displayTime_ = 0;
    bool allowClick_ = false;
    ILoading* own_ = nullptr;
    ILoading* next_ = nullptr;
};

// Console name of a step for diagnostics: `<Step=main ...>`-like, enough to find the line.
std::string DescribeStep(const char* stepName, const std::string& main);

} // namespace RUV
