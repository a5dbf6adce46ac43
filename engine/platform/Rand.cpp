#include "engine/platform/Rand.h"

#include <atomic>

namespace Kest3 {
namespace {

// One process-wide generator, as the runtime's rand was for the game; atomic so that calls from the
// loader or sound threads cannot tear the state.
std::atomic<uint32_t> state{1};

} // namespace

int Rand() {
    uint32_t current = state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = current * 214013u + 2531011u;
    } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

void SRand(uint32_t seed) {
    state.store(seed, std::memory_order_relaxed);
}

} // namespace Kest3
