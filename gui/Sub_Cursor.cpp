/*
 * Draws the mouse pointer each frame. load sorts the layers into pictures by key and takes the hot
 * spot from the `center` layer. draw then offsets the chosen picture so that the hot spot lands on
 * the mouse position.
 */
#include "gui/Sub_Cursor.h"

#include "gui/PointerState.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_Cursor::newInstance() const { return std::make_unique<Sub_Cursor>(); }

void Sub_Cursor::load(const ControlLayers& layers, const ParamList&) {
    for (const ControlLayer& layer : layers) {
        // A layer goes to the first of normal, clicked and text that it carries. `center` is
        // checked on every layer, so the hot spot can share a layer with a picture.
        if (layer.own.has("normal")) normal_ = pictureFrom(&layer);
        else if (layer.own.has("clicked")) clicked_ = pictureFrom(&layer);
        else if (layer.own.has("text")) text_ = pictureFrom(&layer);
        if (layer.own.has("center")) {
            hotX_ = control().placeX(layer.layer.left);
            hotY_ = control().placeY(layer.layer.top);
        }
    }
}

void Sub_Cursor::draw() {
    const MouseSample& mouse = pointer().now;
    // A value of -1 on either axis draws no cursor.
    if (mouse.x == -1 || mouse.y == -1) return;
    const ControlPicture& shown = (mouse.button != 0 && clicked_.found) ? clicked_ : normal_;
    // For example, a mouse at (200,150), a picture placed at (0,0) and a hot spot at (4,4) give a
    // draw position of (196,146).
    shown.draw(int(mouse.x) + shown.x - hotX_, int(mouse.y) + shown.y - hotY_, &control());
}

void Sub_Cursor::acquire() {
    normal_.acquire();
    clicked_.acquire();
    text_.acquire();
}

void Sub_Cursor::release() {
    normal_.release();
    clicked_.release();
    text_.release();
}
