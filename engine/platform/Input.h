#pragma once
#include <cstdint>

#include "engine/platform/DeviceEvents.h"

namespace Kest3 {

// Per-frame pump: window messages -> device events -> polled input state. Ends the process with
// status 0 when the window was closed; otherwise returns false.
bool PumpEvents();

int KeyState(int code);      // 1 while pressed; 0 for codes outside 0..255
int KeyStatePrev(int code);
uint8_t MouseButtons(int pointer);      // left 1, right 2, middle 4; 0 outside 0..15
uint8_t MouseButtonsPrev(int pointer);
int16_t MouseX(int pointer);            // logical pixels
int16_t MouseY(int pointer);
int16_t MouseXPrev(int pointer);
int16_t MouseYPrev(int pointer);
// When the event that left the current mouse record happened (engine clock, milliseconds). On the
// frame that sees a press this is the press's own time, however many frames it waited: a double
// click is judged by it, not by the frames' times.
int64_t MouseTimeMillis(int pointer);
uint32_t PopChar();                     // oldest typed character, 0 when none

// Copies the current state to the previous-frame copies, then applies the queued events stamped no
// later than `time` (engine clock microseconds), stopping before one that would hide a press or
// release already applied (see InputSplit.h). PumpEvents calls it; the rest waits for the next.
void UpdateInput(uint64_t time);

// The device event queue the message stage appends to (main thread only). Tests feed it directly to
// drive the input pipeline without a window.
void QueueDeviceEvent(const DeviceEvent& event);
const DeviceEventQueue& DeviceEventsForTesting();

// Forgets every queued event and the whole input state (keys, pointers, characters, button mask).
void ResetInputForTesting();

} // namespace Kest3
