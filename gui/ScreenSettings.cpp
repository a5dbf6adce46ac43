/*
 * Fills a ScreenSettings from one parameter list. A field is overwritten only when its key is
 * present, so a second read over the same object changes only the keys that list carries.
 */
#include "gui/ScreenSettings.h"

#include <cstdlib>

#include "ximage/ParamList.h"

namespace {

// Any other value gives 0, the same as no fade colour.
float fadeColour(const std::string& value) {
    if (value == "white") return 1;
    if (value == "black") return -1;
    return 0;
}

} // namespace

void ScreenSettings::read(const ParamList& params, const std::string& soundPrefix) {
    auto seconds = [&](const char* key, float& into) {
        // strtof is given no end pointer, so a value that does not start with a number reads as 0
        // seconds rather than keeping the earlier value.
        if (params.has(key)) into = std::strtof(params.get(key).c_str(), nullptr);
    };
    auto colour = [&](const char* key, float& into) {
        if (params.has(key)) into = fadeColour(params.get(key));
    };
    auto sound = [&](const char* key, std::string& into) {
        if (params.has(key)) into = soundPrefix + params.get(key);
    };
    seconds("fadein_time", fadeInTime);
    seconds("fadeout_time", fadeOutTime);
    colour("fadein", fadeInColour);
    colour("fadeout", fadeOutColour);
    sound("sound_pressed", soundPressed);
    sound("sound_released", soundReleased);
    sound("sound_in", soundIn);
    sound("sound_out", soundOut);
}
