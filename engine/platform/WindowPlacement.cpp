/*
 * Chooses where a windowed-mode window opens, based on the monitors, other windows of this program
 * and an optional console. With neither other windows nor a console, the default placement is
 * returned.
 */
#include "engine/platform/WindowPlacement.h"

#include <algorithm>

namespace Kest3 {

Placement PlaceWindow(const PlacementInput& in) {
    Placement result;
    if (in.otherEngineWindows.empty() && !in.console) return result;

    const ScreenRect* monitor = nullptr;
    // The first monitor that holds no other window's top-left corner wins; if every monitor does,
    // the default is kept.
    for (const ScreenRect& m : in.monitors) {
        bool taken = std::any_of(in.otherEngineWindows.begin(), in.otherEngineWindows.end(),
                                 [&](const ScreenRect& w) { return m.Contains(w.x, w.y); });
        if (!taken) {
            monitor = &m;
            break;
        }
    }
    if (!monitor) return result;

    result.useDefault = false;
    // Centred on that monitor; for example, 768 high on a 1080 monitor at y 0 gives y 156.
    result.x = monitor->x + (monitor->width - in.outerWidth) / 2;
    result.y = monitor->y + (monitor->height - in.outerHeight) / 2;

    if (in.console) {
        int h = in.console->height;
        int m = monitor->height;
        // The console shrinks to the space left under the window, but only if that leaves more
        // than 200 pixels. For example, 600 on a 1080 monitor under 768 becomes 312. The window
        // then moves up until it clears the console, here to y 0, and never above 0.
        if (m < h + in.outerHeight && m - in.outerHeight > 200) h = m - in.outerHeight;
        ScreenRect console{result.x, monitor->Bottom() - h, in.console->width, h};
        if (console.y < result.y + in.outerHeight) result.y = std::max(0, console.y - in.outerHeight);
        result.console = console;
    }
    return result;
}

} // namespace Kest3
