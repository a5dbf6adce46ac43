#pragma once
// Waiting on something outside a test's own clock (the X server, a thread, the background loader):
// the wait ends as soon as its condition holds and is bounded by real time, never by a count of
// frames, since a fast loop and a loaded machine both break counts.
#include <chrono>

namespace qftest {

constexpr std::chrono::milliseconds kPatience{30000};

// Calls `step` (which runs a frame or a pump and answers whether the condition holds) until it
// answers true or `limit` has passed; the last answer.
template <typename Step>
bool waitUntil(Step step, std::chrono::milliseconds limit = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (step()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

} // namespace qftest
