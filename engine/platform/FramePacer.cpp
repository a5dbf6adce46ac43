#include "engine/platform/FramePacer.h"

namespace Kest3 {

uint64_t FramePacer::delayAfterSwap(uint64_t swapStart, uint64_t swapEnd, int refreshHz) {
    const uint64_t period = 1000000u / static_cast<uint64_t>(refreshHz > 0 ? refreshHz : kDefaultRefreshHz);
    const bool synchronised = swapEnd - swapStart >= period / 2;
    if (!started_ || synchronised || swapEnd > deadline_ + period) {
        started_ = true;
        deadline_ = swapEnd + period;
        return 0;
    }
    uint64_t delay = swapEnd < deadline_ ? deadline_ - swapEnd : 0;
    deadline_ += period;
    return delay;
}

} // namespace Kest3
