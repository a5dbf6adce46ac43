#include "engine/platform/FramePacer.h"

namespace Kest3 {

uint64_t FramePacer::delayAfterSwap(const Swap& swap) {
    const uint64_t period = 1000000u / static_cast<uint64_t>(swap.refreshHz > 0 ? swap.refreshHz : kDefaultRefreshHz);
    if (!started_) {
        started_ = true;
        deadline_ = swap.end + period;
        lastEnd_ = swap.end;
        lastDelay_ = 0;
        return 0;
    }
    // The time the frame took on its own: work, swap and any wait for the display, but not our sleep.
    const uint64_t started = lastEnd_ + lastDelay_;
    const uint64_t own = swap.end > started ? swap.end - started : 0;
    const uint64_t tolerance = period / 8;
    if (swap.swapInterval != 0 && own + tolerance >= period && own <= period + tolerance) {
        if (syncedFrames_ < kFramesToTrustVsync) ++syncedFrames_;
    } else {
        syncedFrames_ = 0;
    }

    uint64_t delay = 0;
    if (vsyncTrusted()) {
        // The swap waits for the display: only a frame that came clearly early is held back, by its own
        // length rather than an old count, so a display a little faster than its reported whole number
        // of hertz keeps every blank.
        const uint64_t least = period - period / 32;
        delay = own < least ? least - own : 0;
        deadline_ = swap.end + delay + period;
    } else {
        delay = swap.end < deadline_ ? deadline_ - swap.end : 0;
        if (swap.end > deadline_ + period)
            deadline_ = swap.end + period;
        else
            deadline_ += period;
    }
    lastEnd_ = swap.end;
    lastDelay_ = delay;
    return delay;
}

} // namespace Kest3
