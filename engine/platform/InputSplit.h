#pragma once
// Platform-internal: where one input update stops, so that no press or release goes unseen.
#include <bitset>
#include <cstddef>

#include "engine/platform/DeviceEvents.h"

namespace Kest3 {

// The game polls its input once a frame and compares it with the frame before. A button that goes
// down and up again between two frames (a touchpad tap, a fast click) would cancel out unseen, and a
// release followed by a long move would read as a release where the pointer moved to. So an input
// update stops before an event that would hide what the update already changed: after a button
// press or release, the next pointer event waits for the next update; after a key changed, the next
// event of the same key waits. The frame after a press then sees the button down where it was
// pressed, and the next frame sees the release where it was released. Keys of a chord, typed
// characters and pointer motion without a click still arrive together.
class InputUpdateSplit {
public:
    // Whether applying `event` now would hide a press or release this update has applied.
    bool WouldHide(const InputEvent& event) const;
    // `event` was applied; `changed`: it pressed or released a button or a key.
    void Applied(const InputEvent& event, bool changed);

private:
    bool buttonsChanged_ = false;
    std::bitset<256> keysChanged_;
};

// Each held-back event costs a frame, so a backlog (a frozen game, a stuck repeater) could make the
// input lag ever further behind. While more than this many presses and releases wait, the oldest are
// let through without a frame of their own.
constexpr size_t kMaxWaitingTransitions = 8;

// Device events that press or release a button or a key.
bool IsTransitionEvent(const DeviceEvent& event);

// Presses and releases still unread in the queue.
size_t WaitingTransitions(const DeviceEventQueue& queue);

} // namespace Kest3
