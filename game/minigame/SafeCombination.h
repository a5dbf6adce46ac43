#pragma once
#include <array>

namespace RUV::Minigame {

// The safe of room 4 opens to these four of its ten keys, pressed in this order. A player learns them
// from the game's help text, which the content states with the same numbers.
inline constexpr std::array<int, 4> kSafeCombination = {7, 2, 9, 4};

} // namespace RUV::Minigame
