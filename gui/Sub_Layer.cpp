/*
 * Draws a plain group of pictures. load turns each layer into a picture, and draw, acquire and
 * release walk that vector in the same order.
 */
#include "gui/Sub_Layer.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_Layer::newInstance() const { return std::make_unique<Sub_Layer>(); }

void Sub_Layer::load(const ControlLayers& layers, const ParamList&) {
    // The vector is cleared first so that a second load replaces the pictures instead of adding to
    // them.
    pictures_.clear();
    for (const ControlLayer& layer : layers) pictures_.push_back(pictureFrom(&layer));
}

void Sub_Layer::draw() {
    for (const ControlPicture& picture : pictures_) picture.draw(&control());
}

void Sub_Layer::acquire() {
    for (ControlPicture& picture : pictures_) picture.acquire();
}

void Sub_Layer::release() {
    for (ControlPicture& picture : pictures_) picture.release();
}
