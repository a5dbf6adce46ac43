/*
 * Drives one started step frame by frame until it reports finished, with each frame built in a
 * fixed order.
 */
#include "game/StepLoop.h"

#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/IGameItem.h"
#include "game/ShellGlobals.h"
#include "game/sound/SoundManager.h"

namespace RUV {

void RunStepToItsEnd(IGameItem& step, bool updateSounds, const std::function<void()>& afterFirstFrame) {
    // isFinished is checked before each frame, so a step that is already finished gets no frame;
    // `first` is true only on the opening pass.
    for (bool first = true; !step.isFinished(); first = false) {
        Kest3::BeginFrame();
        if (updateSounds) SoundManager::Instance().update();
        step.frame();
        // Runs after the step has drawn its first frame, and before the cursor is queued and the
        // frame ends.
        if (first && afterFirstFrame) afterFirstFrame();
        DrawSoftwareCursor();
        Kest3::EndFrame();
        Kest3::PumpEvents();
    }
}

} // namespace RUV
