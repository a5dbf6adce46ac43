#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/Window.h"

namespace Kest3 {

// Frame-rate caption shown while the window title is empty: refreshed once at least 30 frames and
// more than 10 ms have gone by since the last refresh.
class StatusLine {
public:
    // Counts one presented frame at `now` (engine clock). True with `caption` filled when a new
    // caption is due.
    bool Frame(uint64_t now, const FrameCounters& counters, std::string& caption);

private:
    bool started_ = false;
    uint64_t intervalStart_ = 0;
    uint64_t frames_ = 0;
};

} // namespace Kest3
