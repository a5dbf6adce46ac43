#include "engine/platform/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <time.h>

namespace Kest3 {
namespace {

constexpr uint64_t kNoBase = UINT64_MAX;

// Base of the engine clock in source nanoseconds; kNoBase until the first reading takes it.
std::atomic<uint64_t> baseNs{kNoBase};

std::atomic<bool> sourceReplaced{false};
std::mutex sourceLock;
std::function<uint64_t()> replacedSource;  // guarded by sourceLock

uint64_t nowNanoseconds() {
    if (sourceReplaced.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> hold(sourceLock);
        if (replacedSource) return replacedSource();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

uint64_t TimeMicros() {
    uint64_t now = nowNanoseconds();
    uint64_t base = baseNs.load(std::memory_order_acquire);
    if (base == kNoBase && baseNs.compare_exchange_strong(base, now, std::memory_order_acq_rel)) {
        base = now;
    }
    // Another thread may have taken the base just after this thread read the counter.
    if (now < base) return 0;
    // Dividing the nanosecond difference keeps the clock exact for centuries; scaling a raw
    // nanosecond count by 1 000 000 first would overflow after about five hours.
    return (now - base) / 1000u;
}

int64_t TimeMillis() {
    return static_cast<int64_t>(TimeMicros() / 1000u);
}

int64_t TimeTicks60() {
    return static_cast<int64_t>(TimeMicros() * 60u / 1000000u);
}

void SleepMs(uint32_t milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetClockSourceForTesting(std::function<uint64_t()> nanoseconds) {
    std::lock_guard<std::mutex> hold(sourceLock);
    replacedSource = std::move(nanoseconds);
    sourceReplaced.store(static_cast<bool>(replacedSource), std::memory_order_release);
    baseNs.store(kNoBase, std::memory_order_release);
}

} // namespace Kest3
