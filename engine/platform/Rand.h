#pragma once
#include <cstdint>

namespace Kest3 {

// The game's own random numbers, 0..32767 on every platform (game code divides by 32767).
int Rand();
void SRand(uint32_t seed);

} // namespace Kest3
