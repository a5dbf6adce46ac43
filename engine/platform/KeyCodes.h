#pragma once
#include <cstdint>

namespace Kest3 {

// The code a key stores in the key array: the Windows virtual-key code of the key (generic Shift, Ctrl
// and Alt), with the arrows moved to 130..133. 0 means the key makes no input event.
// `keycode` and `scancode` are SDL's; NumLock decides what the keypad keys mean.
int KeyCodeFromSdl(int32_t keycode, int32_t scancode, bool numLock);

// The control character a key-down also types (Backspace 8, Tab 9, Enter 13, Escape 27), else 0.
// SDL's text input never carries these, yet text boxes read them from the character queue.
uint32_t ControlCharacterFromSdl(int32_t keycode);

} // namespace Kest3
