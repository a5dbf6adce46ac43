/*
 * Draws the faded ending's veils through a loading screen and reports when each fade time has
 * passed.
 */
#include "game/minigame/Veils.h"

#include <algorithm>

#include "game/Loading.h"

namespace RUV::Minigame {
namespace {

// Keeps negative times at 0 and large ones within int range for the draw calls.
int clampedMs(int64_t ms) { return static_cast<int>(std::clamp<int64_t>(ms, 0, 1 << 30)); }

} // namespace

bool DrawOpeningVeil(ILoading* own, int64_t elapsedMs) {
    if (!own) return true;
    own->drawFadeIn(clampedMs(elapsedMs));
    return elapsedMs > own->fadeInTime();
}

bool DrawEndingVeil(ILoading* next, int64_t elapsedMs) {
    if (!next) return true;
    next->drawFadeOut(clampedMs(elapsedMs));
    return elapsedMs > next->fadeOutTime();
}

} // namespace RUV::Minigame
