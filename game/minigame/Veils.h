#pragma once
#include <cstdint>

namespace RUV {
class ILoading;
}

namespace RUV::Minigame {

// The faded ending's two veils, drawn after everything else of the frame. Each answers whether its
// phase is over: more than the screen's fade time has passed, or there is no loading screen to fade.
bool DrawOpeningVeil(ILoading* own, int64_t elapsedMs);
bool DrawEndingVeil(ILoading* next, int64_t elapsedMs);

} // namespace RUV::Minigame
