/*
 * Draws one background picture, chosen at load time by the control's screen size. acquire and
 * release are passed straight to that picture.
 */
#include "gui/Sub_Background.h"

#include <cstdio>

#include "gui/ScreenManager.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_Background::newInstance() const {
    return std::make_unique<Sub_Background>();
}

void Sub_Background::load(const ControlLayers& layers, const ParamList&) {
    char resolution[32];
    // For example, an 800 by 600 screen looks for res=800x600. 32 bytes hold two ints of any size
    // plus the x and the terminator.
    std::snprintf(resolution, sizeof resolution, "%dx%d", control().screenWidth, control().screenHeight);
    const ControlLayer* layer = findControlLayer(layers, "res", resolution);
    // When neither layer exists, layer stays null and is passed to pictureFrom as such.
    if (!layer) layer = findControlLayer(layers, "res", "other");
    picture_ = pictureFrom(layer);
}

void Sub_Background::draw() { picture_.draw(&control()); }
void Sub_Background::acquire() { picture_.acquire(); }
void Sub_Background::release() { picture_.release(); }
