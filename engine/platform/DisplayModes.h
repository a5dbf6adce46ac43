#pragma once
#include <functional>
#include <vector>

namespace Kest3 {

struct DisplayModeInfo {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz; 0 when the system does not say
    int bitsPerPixel = 0;
};

struct FullScreenChoice {
    bool applied = false;   // a mode was applied; it is the saved full-screen mode
    DisplayModeInfo mode;   // the applied mode
    int width = 0;          // the window size to use
    int height = 0;
};

// Picks and applies the full-screen mode for a requested size. The request is clamped to the largest
// listed mode (by area) that fits in it; then the modes of exactly that size, the desktop's bits per
// pixel and a refresh rate no higher than max(desktop rate, 60) are tried, highest refresh first,
// until `apply` accepts one. When none applies the window covers the desktop at the desktop's size.
FullScreenChoice ChooseFullScreenMode(const std::vector<DisplayModeInfo>& modes, const DisplayModeInfo& desktop,
                                      int requestedWidth, int requestedHeight,
                                      const std::function<bool(const DisplayModeInfo&)>& apply);

} // namespace Kest3
