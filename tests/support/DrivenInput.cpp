/*
 * Replaces the engine clock with a counter the test moves by hand, and feeds synthetic pointer,
 * key and character events through the engine's device queue, each followed by one input update
 * stamped with the current fake time.
 */
#include "support/DrivenInput.h"

#include <atomic>

#include "engine/platform/Clock.h"
#include "engine/platform/DeviceEvents.h"
#include "engine/platform/Input.h"

namespace qftest {

namespace {

std::atomic<int64_t> fakeNs{0};
// Whether the primary button is down, kept across calls for the whole process: an unchanged state
// makes pointerAt send a move, down after up a press, up after down a release.
bool held = false;

} // namespace

void startFakeClock(int64_t startMs) {
    fakeNs = 0;
    Kest3::SetClockSourceForTesting([] { return uint64_t(fakeNs.load()); });
    Kest3::TimeMicros();  // the first reading is the clock's zero
    // Example: startFakeClock(500) then advanceClock(16) leaves the source returning 516,000,000
    // ns.
    fakeNs = startMs * 1000000;
}

void advanceClock(int64_t ms) {
    fakeNs += ms * 1000000;
}

void stopFakeClock() {
    Kest3::SetClockSourceForTesting(nullptr);
}

void pointerAt(int x, int y, bool down) {
    Kest3::DeviceEvent e;
    e.time = Kest3::TimeMicros();
    e.x = x;
    e.y = y;
    e.buttons = 1;
    e.kind = down == held ? Kest3::DevicePointerMoved : (down ? Kest3::DeviceButtonDown : Kest3::DeviceButtonUp);
    held = down;
    Kest3::QueueDeviceEvent(e);
    Kest3::UpdateInput(~0ull);
}

void pressKey(int code, bool down) {
    Kest3::DeviceEvent e;
    e.time = Kest3::TimeMicros();
    e.kind = down ? Kest3::DeviceKeyDown : Kest3::DeviceKeyUp;
    // The key code travels in the event's x field.
    e.x = code;
    Kest3::QueueDeviceEvent(e);
    Kest3::UpdateInput(~0ull);
}

void typeCharacter(char16_t character) {
    Kest3::DeviceEvent e;
    e.time = Kest3::TimeMicros();
    e.kind = Kest3::DeviceCharacter;
    e.x = character;
    Kest3::QueueDeviceEvent(e);
    Kest3::UpdateInput(~0ull);
}

} // namespace qftest
