#pragma once
#include <cstdint>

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
uint32_t PopChar();                     // oldest typed character, 0 when none

} // namespace Kest3
