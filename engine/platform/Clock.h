#pragma once
#include <cstdint>
#include <functional>

namespace Kest3 {

// Engine clock: microseconds since the first reading (which returns 0).
uint64_t TimeMicros();
int64_t TimeMillis();   // microseconds * 1000 / 1 000 000
int64_t TimeTicks60();  // sixtieths of a second
void SleepMs(uint32_t milliseconds);  // 0 yields the processor

// Test seam: replaces the monotonic nanosecond source and forgets the base; nullptr restores the real one.
void SetClockSourceForTesting(std::function<uint64_t()> nanoseconds);

} // namespace Kest3
