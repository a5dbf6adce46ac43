#pragma once
#include <string>

class ParamList;

// How a screen fades and sounds: the keys of its `screen` layer, or of the options file's `global`
// layer, which gives every screen its defaults.
struct ScreenSettings {
    float fadeInTime = 0;      // seconds
    float fadeOutTime = 0;
    float fadeInColour = 0;    // 1 white, -1 black, 0 none
    float fadeOutColour = 0;
    std::string soundPressed, soundReleased, soundIn, soundOut;

    // Takes the keys present in `params` (`fadein_time`, `fadeout_time`, `fadein`, `fadeout`,
    // `sound_pressed`, `sound_released`, `sound_in`, `sound_out`), leaving the others as they are.
    // Sound names get `soundPrefix` in front.
    void read(const ParamList& params, const std::string& soundPrefix = {});
};
