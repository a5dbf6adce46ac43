#include "gui/ButtonLogic.h"

#include "gui/PointerState.h"

ButtonCues stepButton(ButtonFlags& flags, const PointerState& pointer, bool overNow, bool overBefore) {
    const bool now = pointer.held();
    flags.previousDown = flags.down;
    flags.hover = overNow;
    flags.hit = overBefore;
    if (flags.hover && pointer.wentDown()) flags.armed = 1;

    if (!flags.toggle) {
        if (flags.hover && flags.armed && now) {
            flags.down = 1;
        } else if (now) {
            // Leaving the button while holding cancels the click: it must not read as released.
            flags.down = 0;
            flags.previousDown = 0;
        } else {
            // Released away from the button (the pointer can leave and the button come up within one
            // update): that is no click either.
            if (!flags.hover) flags.previousDown = 0;
            flags.down = 0;
        }
    } else if (flags.hit && flags.armed && pointer.wentUp()) {
        flags.down = !flags.down;
    }
    if (!now) flags.armed = 0;

    ButtonCues cues;
    cues.playPressed = flags.hover && pointer.wentDown();
    cues.playReleased = flags.hit && pointer.wentUp();
    return cues;
}

void setButtonEnabled(ButtonFlags& flags, bool enabled) {
    const uint8_t disabled = enabled ? 0 : 1;
    if (disabled != flags.disabled) {
        flags.down = 0;
        flags.previousDown = 0;
    }
    flags.disabled = disabled;
}
