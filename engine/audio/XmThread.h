#pragma once
#include <atomic>
#include <functional>

#include "engine/platform/Thread.h"

namespace Kest3 {

// The module player's timer: calls the tick function under the sound lock once per tick period,
// scheduling each tick from the previous one's due time so the tempo does not drift.
class xm_thread final : public Thread {
public:
    using PeriodSource = std::function<uint32_t()>;  // microseconds, read before every tick
    xm_thread(std::function<void()> tick, PeriodSource period);
    void RequestStop() { stop_.store(true); }

protected:
    int32_t Run() override;

private:
    std::function<void()> tick_;
    PeriodSource period_;
    std::atomic<bool> stop_{false};
};

} // namespace Kest3
