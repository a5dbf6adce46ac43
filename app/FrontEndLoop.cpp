// The menus' main loop: fixed 60-per-second updates, one drawing per pass.
#include "app/FrontEnd.h"

#include <algorithm>

#include "app/MenuLabels.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/SaveFile.h"
#include "game/ShellGlobals.h"

namespace RUV {

void FrontEnd::openFirstScreens() {
    GameProfiles& p = Profiles();
    screens_.loadScreen("data/menu/optionsf");
    if (!p.current) {
        s_.profileListActive = true;
        s_.refreshProfileLabels = true;
        p.location = {};
        screens_.changeScreen("data/menu/select_profile", false);
        screens_.setText("new_profile/qwerty", u"");
    } else {
        p.location = {p.current->stepValue, p.current->playTime};
        screens_.changeScreen("data/menu/start", false);
    }
    screens_.loadScreen("data/menu/load");
}

void FrontEnd::prepareLoop() {
    s_.nextTick = Kest3::TimeTicks60();
    Relabel(screens_);
    screens_.setText("credits/credits", u"");
    if (!media_.creditsFade) {
        media_.creditsFade = std::make_unique<Kest3::Picture>();
        media_.creditsFade->Load("data/menu/credits_fade.png");
    }
    resetCredits();
}

void FrontEnd::drawFrame() {
    Kest3::BeginFrame();
    screens_.draw();
    // Drawn every frame: at alpha 0 it is invisible. The alpha may pass 255 by up to one step.
    if (media_.creditsFade)
        media_.creditsFade->Draw(0, 0, -1.0f, 0, 0, -1, -1, static_cast<uint8_t>(std::clamp(s_.creditsAlpha, 0, 255)));
    DrawSoftwareCursor();
}

void FrontEnd::runOnce() {
    // Every update that is due runs, however many: the menus keep time with the clock, not the frames.
    int updates = 0;
    for (int64_t now = Kest3::TimeTicks60(); s_.nextTick < now; now = Kest3::TimeTicks60()) {
        update();
        ++s_.nextTick;
        ++updates;
    }
    // A quick click is down for one frame only, and a frame shorter than a tick runs no update: the
    // press would pass unseen. Such a frame runs the next tick's update early instead.
    if (updates == 0 && Kest3::MouseButtons(0) != Kest3::MouseButtonsPrev(0)) {
        update();
        ++s_.nextTick;
    }
    drawFrame();
    trackScreenChange();
    Kest3::EndFrame();
    Kest3::PumpEvents();
}

void FrontEnd::run() {
    for (;;) runOnce();
}

} // namespace RUV
