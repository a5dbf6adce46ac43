// The credits: one line at a time in "credits/credits", each change hidden behind the credits overlay
// covering the screen (alpha rising by 8 per update) and uncovering it again.
#include "app/FrontEnd.h"

#include <cstdio>

#include "app/MenuLabels.h"
#include "engine/platform/Input.h"
#include "game/SaveFile.h"

namespace RUV {
namespace {

constexpr int kAlphaStep = 8;
constexpr int kTicksPerLine = 280;

bool screenEnteringOrShown(IMenuScreens& screens) {
    int state = screens.currentState();
    return state == IMenuScreens::Entering || state == IMenuScreens::Shown;
}

} // namespace

void FrontEnd::updateCredits() {
    if (!s_.creditsActive) {
        // The last cover switched to the start screen; its uncovering runs on after the credits
        // ended, or the start screen would stay hidden behind the overlay.
        if (s_.creditsFading && s_.creditsFadePhase == 2) uncoverCredits();
        return;
    }
    std::printf("credits_fade_alpha:%d\n", s_.creditsAlpha);
    bool uncover = s_.creditsFading && s_.creditsFadePhase == 2;
    if (s_.creditsFading && s_.creditsFadePhase == 1) {
        if (s_.creditsAlpha < 255) s_.creditsAlpha += kAlphaStep;
        if (s_.creditsAlpha >= 255) {
            // Covered: the next line, or the end.
            ++s_.creditLine;
            s_.creditsFadePhase = 2;
            if (s_.creditLine >= static_cast<int>(creditLines_.size()) || s_.creditsBackRequested) endCredits();
            uncover = true;
        }
    }
    if (uncover) uncoverCredits();
    if (s_.creditsBackRequested || !screenEnteringOrShown(screens_)) return;
    ++s_.creditTicks;
    bool inRange = s_.creditLine >= 0 && s_.creditLine < static_cast<int>(creditLines_.size());
    screens_.setText("credits/credits", inRange ? creditLines_[s_.creditLine] : std::u16string());
    if ((s_.creditTicks >= kTicksPerLine || (Kest3::MouseButtons(0) & 1) != 0) && !s_.creditsFading) {
        s_.creditsFading = true;
        s_.creditsFadePhase = 1;
        s_.creditTicks = 0;
    }
}

void FrontEnd::uncoverCredits() {
    if (s_.creditsAlpha > 0) s_.creditsAlpha -= kAlphaStep;
    if (s_.creditsAlpha <= 0) {
        s_.creditsFadePhase = 1;
        s_.creditsFading = false;
    }
}

void FrontEnd::endCredits() {
    std::printf("CHANGING SCREEN");
    screens_.changeScreen("data/menu/start", false);
    Relabel(screens_);
    SetGameButtonLabel(screens_, Profiles().location.stepValue);
    screens_.update(0, 0, false);
    s_.creditsAlpha = 255;
    s_.creditTicks = 0;
    s_.creditLine = 0;
    s_.creditsActive = false;
    s_.refreshStartScreen = true;
}

void FrontEnd::resetCredits() {
    s_.screenChangeSeen = false;
    s_.creditLine = 0;
    s_.creditsFading = false;
    s_.creditsFadePhase = 1;
    s_.creditsAlpha = 0;
    s_.creditsBackRequested = false;
}

void FrontEnd::trackScreenChange() {
    int state = screens_.currentState();
    if (s_.screenChangeSeen && (state == IMenuScreens::Entering || state == IMenuScreens::Shown)) resetCredits();
    if ((state == IMenuScreens::Leaving || state == IMenuScreens::Left) && !s_.creditsActive)
        s_.screenChangeSeen = true;
}

} // namespace RUV
