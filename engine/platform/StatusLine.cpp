/*
 * Counts frames and, once an interval closes, writes frame rate, mean frame time and draw counters
 * into the caption, then opens a new interval.
 */
#include "engine/platform/StatusLine.h"

#include <cstdio>

namespace Kest3 {

bool StatusLine::Frame(uint64_t now, const FrameCounters& counters, std::string& caption) {
    if (!started_) {
        started_ = true;
        intervalStart_ = now;
    }
    ++frames_;
    uint64_t elapsed = now - intervalStart_;
    if (frames_ < 30 || elapsed <= 10000) return false;

    // Elapsed is in microseconds: 60 frames over 1000000 give 60 fps and 16666 us per frame.
    unsigned long fps = static_cast<unsigned long>(frames_ * 1000000 / elapsed);
    int microsPerFrame = static_cast<int>(elapsed / frames_);
    char text[256];
    // The four trailing fields have never been anything but zeros and the frame count.
    std::snprintf(text, sizeof text, "kest2l - %lu fps [%d us] / %d dips / %d subdips / %d tris / %d %d %d %d", fps,
                  microsPerFrame, counters.drawCalls, counters.subDrawCalls, counters.triangles, 0, 0, 0,
                  static_cast<int>(frames_));
    caption = text;
    intervalStart_ = now;
    frames_ = 0;
    return true;
}

} // namespace Kest3
