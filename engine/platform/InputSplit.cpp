/*
 * Tracks, within one input update, whether the mouse buttons or any key has changed, so the update
 * can stop before an event that would hide that change, and counts the presses and releases still
 * queued for the backlog limit.
 */
#include "engine/platform/InputSplit.h"

namespace Kest3 {

bool InputUpdateSplit::WouldHide(const InputEvent& event) const {
    switch (event.kind) {
    case InputMouse: return buttonsChanged_;
    // Key codes of 256 or more have no bit, so they never wait.
    case InputKey: return event.code < keysChanged_.size() && keysChanged_[event.code];
    default: return false;
    }
}

void InputUpdateSplit::Applied(const InputEvent& event, bool changed) {
    if (!changed) return;
    if (event.kind == InputMouse) buttonsChanged_ = true;
    if (event.kind == InputKey && event.code < keysChanged_.size()) keysChanged_[event.code] = true;
}

bool IsTransitionEvent(const DeviceEvent& event) {
    switch (event.kind) {
    case DeviceButtonDown:
    case DeviceButtonUp:
    case DeviceKeyDown:
    case DeviceKeyUp: return true;
    default: return false;
    }
}

size_t WaitingTransitions(const DeviceEventQueue& queue) {
    size_t count = 0;
    // Counts only unread events.
    for (size_t i = 0; i < queue.Unread(); ++i)
        if (IsTransitionEvent(queue.PeekUnread(i))) ++count;
    return count;
}

} // namespace Kest3
