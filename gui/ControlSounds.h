#pragma once
#include <string>

#include "gui/ControlLayer.h"

class ScreenManager;
class Screen;
struct ButtonCues;

// The pressed and released click sounds of a clickable control: the values of `sound_pressed` and
// `sound_released` on any of its layers, else the screen's. Held in the manager's sound cache while
// the control is acquired.
class ControlSounds {
public:
    void load(const ControlLayers& layers, const Screen& screen);
    void acquire(ScreenManager& manager);
    void release(ScreenManager& manager);
    void play(ScreenManager& manager, const ButtonCues& cues) const;

private:
    std::string pressed_, released_;
    bool acquired_ = false;
};
