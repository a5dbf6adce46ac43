#pragma once
#include <array>

namespace RUV::Minigame {

// The keypad code of the camera desk: four distinct keys of 1 to 11, in the order they are pressed.
// Key 12 never belongs to it (it restarts the entry). Players learn it from the desk's help text.
inline constexpr std::array<int, 4> kMonitorCode = {7, 3, 9, 1};

} // namespace RUV::Minigame
