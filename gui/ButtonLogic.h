#pragma once
#include <cstdint>

struct PointerState;

// The state bytes of a button, check box or radio, without its pictures.
struct ButtonFlags {
    uint8_t down = 0;          // held, or (check box / radio) on
    uint8_t previousDown = 0;  // down before this update
    uint8_t hover = 0;         // position A is over the picture
    uint8_t hit = 0;           // position B is over the picture
    uint8_t armed = 0;         // pressed while over it and still held
    uint8_t toggle = 0;        // check box or radio
    uint8_t disabled = 0;
};

struct ButtonCues {
    bool playPressed = false;
    bool playReleased = false;
};

// One update of the state machine. `overNow` / `overBefore`: whether the manager's two pointer samples
// lie over the test picture. Returns which click sounds are due.
ButtonCues stepButton(ButtonFlags& flags, const PointerState& pointer, bool overNow, bool overBefore);

// Enabling or disabling clears down, so a button never stays held across the change.
void setButtonEnabled(ButtonFlags& flags, bool enabled);
