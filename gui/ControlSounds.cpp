/*
 * Resolves a control's click sounds at load, falling back to the screen settings when no layer
 * carries a key. The sounds stay in the manager's sound cache between acquire and release. The
 * acquired_ flag makes repeated calls do nothing, so each acquireSound is matched by one
 * releaseSound.
 */
#include "gui/ControlSounds.h"

#include "gui/ButtonLogic.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"

namespace {

// The first value of `key` on any layer of the control.
std::string soundKey(const ControlLayers& layers, std::string_view key) {
    for (const ControlLayer& layer : layers)
        if (std::string value = layer.params.get(key); !value.empty()) return value;
    return {};
}

} // namespace

void ControlSounds::load(const ControlLayers& layers, const Screen& screen) {
    pressed_ = soundKey(layers, "sound_pressed");
    if (pressed_.empty()) pressed_ = screen.settings.soundPressed;
    released_ = soundKey(layers, "sound_released");
    if (released_.empty()) released_ = screen.settings.soundReleased;
}

void ControlSounds::acquire(ScreenManager& manager) {
    if (acquired_) return;
    acquired_ = true;
    if (!pressed_.empty()) manager.cache().acquireSound(pressed_);
    if (!released_.empty()) manager.cache().acquireSound(released_);
}

void ControlSounds::release(ScreenManager& manager) {
    if (!acquired_) return;
    acquired_ = false;
    if (!pressed_.empty()) manager.cache().releaseSound(pressed_);
    if (!released_.empty()) manager.cache().releaseSound(released_);
}

void ControlSounds::play(ScreenManager& manager, const ButtonCues& cues) const {
    if (cues.playPressed) manager.cache().playSound(pressed_);
    if (cues.playReleased) manager.cache().playSound(released_);
}
