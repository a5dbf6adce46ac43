#pragma once
#include <cstdint>

namespace Kest3 {

// Keeps drawing to the display's refresh rate when the buffer swap does not wait for the display
// itself (no vsync: a virtual X server, or vsync switched off in the driver). Without it every loop
// of the game would draw identical frames as fast as the processor allows.
//
// A swap that blocked for at least half a period is taken as synchronised: the display paces the
// loop and nothing is added. Otherwise frames are spaced one period apart on a running deadline,
// so the average rate is the refresh rate itself rather than slightly below it; a loop that falls
// more than a period behind starts a fresh deadline instead of rushing frames to catch up.
class FramePacer {
public:
    static constexpr int kDefaultRefreshHz = 60;

    // Called once per presented frame with the engine clock (microseconds) just before and just
    // after the swap, and the display's refresh rate (0 or less: unknown, taken as 60 Hz).
    // Returns how long to sleep now, in microseconds.
    uint64_t delayAfterSwap(uint64_t swapStart, uint64_t swapEnd, int refreshHz);

private:
    bool started_ = false;
    uint64_t deadline_ = 0;  // when the next frame may be presented
};

} // namespace Kest3
