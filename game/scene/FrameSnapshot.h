#pragma once
#include <functional>

namespace RUV {

class ILoading;

// The first real frame of a step, kept by its loading screen for the next transition: ends the frame
// in progress, draws the step once more into a 1024 x 768 picture through `drawAgain` (draw only: no
// input, timers or script), hands it to the loading screen, and begins a new frame that shows it.
void CaptureFirstFrame(ILoading* loading, const std::function<void()>& drawAgain);

} // namespace RUV
