/*
 * Full-screen mode selection in two passes: the first finds the target size, and the second walks
 * a refresh-sorted copy of the list, asking the caller's apply function to try each candidate and
 * stopping at the first success.
 */
#include "engine/platform/DisplayModes.h"

#include <algorithm>
#include <cstdint>

namespace Kest3 {

FullScreenChoice ChooseFullScreenMode(const std::vector<DisplayModeInfo>& modes, const DisplayModeInfo& desktop,
                                      int requestedWidth, int requestedHeight,
                                      const std::function<bool(const DisplayModeInfo&)>& apply) {
    int width = 0, height = 0;
    int64_t bestArea = -1;
    for (const DisplayModeInfo& m : modes) {
        int64_t area = static_cast<int64_t>(m.width) * m.height;
        // Strict > keeps the first listed mode among equal areas; when nothing fits, width and
        // height stay 0, no mode with a nonzero size matches, and the desktop fallback is taken.
        if (m.width <= requestedWidth && m.height <= requestedHeight && area > bestArea) {
            bestArea = area;
            width = m.width;
            height = m.height;
        }
    }

    int refreshLimit = std::max(desktop.refreshRate, 60);
    std::vector<DisplayModeInfo> byRefresh = modes;
    // stable_sort keeps the list order among modes with equal rates.
    std::stable_sort(byRefresh.begin(), byRefresh.end(),
                     [](const DisplayModeInfo& a, const DisplayModeInfo& b) { return a.refreshRate > b.refreshRate; });

    FullScreenChoice choice;
    for (const DisplayModeInfo& m : byRefresh) {
        if (m.width != width || m.height != height || m.bitsPerPixel != desktop.bitsPerPixel ||
            m.refreshRate > refreshLimit)
            continue;
        if (apply(m)) {
            choice.applied = true;
            choice.mode = m;
            choice.width = width;
            choice.height = height;
            return choice;
        }
    }
    choice.width = desktop.width;
    choice.height = desktop.height;
    return choice;
}

} // namespace Kest3
