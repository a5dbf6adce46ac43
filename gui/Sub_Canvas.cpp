/*
 * Shows one replaceable picture inside a box. load takes the box from the `canvas` layer, or else
 * the `normal` layer, along with the alignment keys. The game then shows either a file the canvas
 * loads into own_ or a picture it hands over. Each new picture is placed in the box by its own
 * size. draw uses shown_, and own_ is the only picture the canvas itself acquires and releases.
 */
#include "gui/Sub_Canvas.h"

#include "engine/render/Render.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_Canvas::newInstance() const { return std::make_unique<Sub_Canvas>(); }

void Sub_Canvas::load(const ControlLayers& layers, const ParamList& params) {
    own_ = findPicture(layers, "canvas");
    if (!own_.found) own_ = findPicture(layers, "normal");
    home_ = PictureRect{own_.x, own_.y, own_.width, own_.height};
    rect_ = home_;
    // Later keys win on each axis: with both center and right present, the picture is
    // right-aligned.
    if (params.has("align", "center")) hAlign_ = Center;
    if (params.has("align", "right")) hAlign_ = Right;
    if (params.has("align", "middle")) vAlign_ = Middle;
    if (params.has("align", "down")) vAlign_ = Bottom;
}

void Sub_Canvas::placeInBox(int width, int height) {
    rect_.width = width;
    rect_.height = height;
    // Take a box at x=100 with width 200 and a picture 50 wide. Right gives 100+200-50=250, Center
    // gives 100+100-25=175, and Left gives 100.
    rect_.x = hAlign_ == Right ? home_.x + home_.width - width
            : hAlign_ == Center ? home_.x + home_.width / 2 - width / 2 : home_.x;
    rect_.y = vAlign_ == Bottom ? home_.y + home_.height - height
            : vAlign_ == Middle ? home_.y + home_.height / 2 - height / 2 : home_.y;
}

void Sub_Canvas::setPictureFile(const std::string& path) {
    // Asking again for the file already loaded does nothing, so repeated calls do not reload it.
    if (path.empty() || path == loadedFile_) return;
    // Only a picture the canvas loaded itself is dropped; one given through setPicture is the caller's.
    own_.release();
    own_.file = path;
    own_.found = true;
    loadedFile_ = path;
    // shown_ is cleared before the load, so a failed load leaves nothing drawn.
    shown_ = nullptr;
    if (!own_.acquire()) return;
    shown_ = own_.engine();
    shown_->IsReady();
    placeInBox(shown_->GetWidth(), shown_->GetHeight());
}

void Sub_Canvas::setPicture(Kest3::Picture* picture) {
    shown_ = picture;
    // Clearing loadedFile_ lets a later setPictureFile with the earlier path load that file again.
    // A null picture draws nothing and leaves rect_ where it was.
    loadedFile_.clear();
    if (picture) placeInBox(picture->GetWidth(), picture->GetHeight());
}

void Sub_Canvas::draw() {
    if (!shown_) return;
    const Super_Control& settings = control();
    // The control's offset is added to the placed position. Alpha, angle, scale and own_'s blend
    // apply even to a picture handed over by the caller.
    shown_->Draw(float(rect_.x + settings.offsetX), float(rect_.y + settings.offsetY), -1.0f, 0, 0, -1, -1,
                 settings.alpha, settings.angle, 0xFFFFFFFFu, own_.blend, Kest3::PivotCentre, Kest3::PivotCentre,
                 settings.scaleX, settings.scaleY);
}

void Sub_Canvas::acquire() {
    // When shown_ is a picture handed over by the caller, nothing is loaded. Otherwise own_ is
    // loaded and shown.
    if (shown_ && shown_ != own_.engine()) return;
    if (own_.acquire()) shown_ = own_.engine();
}

void Sub_Canvas::release() {
    // A caller's picture may be gone by the next acquire: the canvas then shows its own again.
    shown_ = nullptr;
    own_.release();
}

PictureRect Sub_Canvas::pictureRect() { return rect_; }
