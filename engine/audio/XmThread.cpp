/*
 * Timer loop for the module player; Run returns 0 once it sees that RequestStop has been called.
 */
#include "engine/audio/XmThread.h"

#include <chrono>
#include <thread>

#include "engine/audio/Sound.h"

namespace Kest3 {

xm_thread::xm_thread(std::function<void()> tick, PeriodSource period)
    : tick_(std::move(tick)), period_(std::move(period)) {
}

int32_t xm_thread::Run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    while (!stop_.load()) {
        // The period is reread on every pass, so a tempo change applies at the next tick; after a
        // late wake the due time lies in the past, and the following sleeps return at once until
        // ticks catch up.
        due += std::chrono::microseconds(period_());
        std::this_thread::sleep_until(due);
        if (stop_.load())
            break;
        std::lock_guard<std::recursive_mutex> lock(SoundMutex());
        tick_();
    }
    return 0;
}

} // namespace Kest3
