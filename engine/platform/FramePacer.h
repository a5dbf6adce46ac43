#pragma once
#include <cstdint>

namespace Kest3 {

// Spaces presented frames one display period apart, on a running deadline, whatever the buffer swap
// did. A swap that waited for the display (vsync) returns at or after the deadline, so nothing is
// added; a swap that returned early (no vsync, a virtual X server, a driver that ignores the swap
// interval) is followed by a sleep to the deadline; a frame that took longer than a period adds nothing.
// How long the swap itself lasted decides nothing: on a slow renderer a swap is long from work alone.
//
// The deadline runs on by whole periods, so short frames make up for a late one and the average rate is
// the refresh rate itself; a loop more than a period behind starts a fresh deadline instead of rushing.
// When the driver says it synchronises swaps (swap interval not 0) and the last frames came a period
// apart without any sleep of ours, the display is pacing the loop: a frame is then held back only by
// its own length (to a period less a thirty-second), so a display slightly faster than its reported
// rate is never held back by an old count.
class FramePacer {
public:
    static constexpr int kDefaultRefreshHz = 60;
    // Frames in a row that must arrive a period apart on their own before the swaps are trusted.
    static constexpr int kFramesToTrustVsync = 8;

    struct Swap {
        uint64_t end = 0;       // engine clock (microseconds) just after the swap returned
        int refreshHz = 0;      // the display's rate; 0 or less: unknown, taken as 60 Hz
        int swapInterval = 0;   // what the driver reports (SDL_GL_GetSwapInterval): 0 no sync
    };

    // Called once per presented frame; returns how long to sleep now, in microseconds.
    uint64_t delayAfterSwap(const Swap& swap);

    // Whether the display's vsync is currently taken to pace the loop.
    bool vsyncTrusted() const { return syncedFrames_ >= kFramesToTrustVsync; }

private:
    bool started_ = false;
    uint64_t deadline_ = 0;      // when the next frame may be presented
    uint64_t lastEnd_ = 0;       // the previous swap's end
    uint64_t lastDelay_ = 0;     // what the previous frame was told to sleep
    int syncedFrames_ = 0;       // frames in a row that came a period apart without our sleep
};

} // namespace Kest3
