#pragma once
#include <cstdint>

namespace RUV {

// The hint charge of a scene interface. The charge lives in one process-wide time, the charge base T0
// (`HintChargeBase()`): the meter is full once a minute has passed since T0, so every scene shares
// it and it refills while no scene runs. Percentages move T0 by 600 ms each.
class HintMeter {
public:
    static constexpr int64_t kFullMs = 60000;

    // The first hint bar of the process starts the charge: T0 becomes now while it is 0.
    static void startIfUnset(int64_t now);

    // 0..100. Time spent on a pending request does not charge the meter.
    int charge(int64_t now) const;
    void add(int percent, int64_t now);
    void subtract(int percent, int64_t now);
    void set(int percent, int64_t now);

    bool requested() const { return requested_; }
    int64_t requestTime() const { return requestMs_; }
    // A pending request is not replaced, so its start time keeps counting.
    void request(int64_t now);
    // The time the request took is given back and the request ends.
    void refund(int64_t now);
    void clearRequest() { requested_ = false; }

private:
    int64_t pending(int64_t now) const { return requested_ ? now - requestMs_ : 0; }
    static void clampBase(int64_t now);

    bool requested_ = false;
    int64_t requestMs_ = 0;
};

} // namespace RUV
