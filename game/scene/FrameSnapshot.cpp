/*
 * Draws a step's frame a second time into an off-screen 1024 x 768 target and gives it to the
 * loading screen. It then starts a normal frame again.
 */
#include "game/scene/FrameSnapshot.h"

#include "engine/render/Render.h"
#include "game/Loading.h"

namespace RUV {

namespace {

constexpr int kSnapshotWidth = 1024, kSnapshotHeight = 768;

} // namespace

void CaptureFirstFrame(ILoading* loading, const std::function<void()>& drawAgain) {
    // The frame in progress has to end before drawing can be redirected into the target.
    Kest3::EndFrame();
    Kest3::Picture target;
    target.CreateTarget(kSnapshotWidth, kSnapshotHeight);
    Kest3::BeginFrame(target);
    drawAgain();
    Kest3::EndFrame();
    if (loading)
        loading->takeSnapshot(&target);
    Kest3::BeginFrame();
    // The frame that follows would otherwise flash black.
    if (loading)
        if (Kest3::Picture* picture = loading->picture(); picture && picture->IsReady())
            picture->Draw(0, 0);
}

} // namespace RUV
