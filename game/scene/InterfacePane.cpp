/*
 * Drives a pane's slide state machine over time. offset advances Shown, SlidingIn, Hidden and
 * SlidingOut as time passes. slideIn and slideOut start moves. placeInPane turns the offset into a
 * shift or an alpha.
 */
#include "game/scene/InterfacePane.h"

#include <cstring>

namespace RUV {

int InterfacePane::offset(int64_t now) {
    // The margin for the pane's direction is the part of the pane that stays on screen. Direction
    // 0 or an out-of-range direction keeps none.
    const int margin = (direction >= Left && direction <= Fade) ? limit[direction] : 0;
    const int64_t c = now - startMs;
    switch (state) {
    case SlidingIn:
        if (c > kSlideMs) {
            state = Shown;
            return 0;
        }
        // The offset falls from distance - margin to 0. For example, with distance 300 and margin
        // 50, at 125 ms the offset is 300 - 250*125/250 - 50 = 125.
        return int(distance - (distance - margin) * c / kSlideMs - margin);
    case Hidden:
        return distance - margin;
    case SlidingOut:
        if (c > kSlideMs) {
            state = Hidden;
            return distance - margin;
        }
        // The offset rises from 0 to distance - margin over 250 ms.
        return int((distance - margin) * c / kSlideMs);
    default:
        return 0;
    }
}

bool InterfacePane::slideIn(int64_t now) {
    if (state != Hidden || locked)
        return false;
    state = SlidingIn;
    startMs = now;
    return true;
}

bool InterfacePane::slideOut(int64_t now) {
    if (state != Shown || locked)
        return false;
    state = SlidingOut;
    startMs = now;
    return true;
}

int InterfacePane::directionFromWord(const char* word, int fallback) {
    static const struct { const char* word; int direction; } words[] = {
        {"left", Left}, {"down", Down}, {"right", Right}, {"up", Up}, {"fade", Fade}};
    for (const auto& w : words)
        if (std::strcmp(word, w.word) == 0)
            return w.direction;
    return fallback;
}

PanePlacement placeInPane(int direction, int offset, int alpha) {
    PanePlacement p;
    p.alpha = alpha;
    switch (direction) {
    case InterfacePane::Left: p.dx = -offset; break;
    case InterfacePane::Down: p.dy = offset; break;
    case InterfacePane::Right: p.dx = offset; break;
    case InterfacePane::Up: p.dy = -offset; break;
    case InterfacePane::Fade: {
        // For a fade, the offset is the alpha taken away. With offset 128 and alpha 200, kept is
        // 127, giving alpha 127*200/255 = 99.
        int kept = 255 - offset;
        kept = kept < 0 ? 0 : (kept > 255 ? 255 : kept);
        p.alpha = kept * alpha / 255;
        break;
    }
    default: break;
    }
    return p;
}

} // namespace RUV
