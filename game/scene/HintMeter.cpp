#include "game/scene/HintMeter.h"

#include <algorithm>

#include "game/ShellGlobals.h"

namespace RUV {

void HintMeter::startIfUnset(int64_t now) {
    if (HintChargeBase() == 0)
        HintChargeBase() = now;
}

void HintMeter::clampBase(int64_t now) {
    HintChargeBase() = std::clamp(HintChargeBase(), now - kFullMs, now);
}

int HintMeter::charge(int64_t now) const {
    const int64_t c = (now - HintChargeBase() - pending(now)) * 100 / kFullMs;
    return int(std::clamp<int64_t>(c, 0, 100));
}

void HintMeter::add(int percent, int64_t now) {
    HintChargeBase() = HintChargeBase() + pending(now) - int64_t(percent) * kFullMs / 100;
    clampBase(now);
}

void HintMeter::subtract(int percent, int64_t now) {
    // Starting from a full meter rather than from T0's age: after a long wait the hint costs exactly
    // its share of a full charge.
    HintChargeBase() = std::max(HintChargeBase(), now - kFullMs) + pending(now) + int64_t(percent) * kFullMs / 100;
    clampBase(now);
}

void HintMeter::set(int percent, int64_t now) {
    HintChargeBase() = now - int64_t(percent) * kFullMs / 100;
    clampBase(now);
}

void HintMeter::request(int64_t now) {
    if (requested_)
        return;
    requested_ = true;
    requestMs_ = now;
}

void HintMeter::refund(int64_t now) {
    HintChargeBase() += pending(now);
    requested_ = false;
}

} // namespace RUV
