/*
 * Supplies the base versions of the control hooks, which do nothing and return empty, 0 or false,
 * plus helpers the control kinds share. These helpers attach a control to its slot, screen and
 * manager, read the manager's pointer, and turn a described layer into a placed picture. Placing
 * goes through the owning slot's snapping, which maps coordinates drawn for the document size onto
 * the screen size and clamps the result into the int range.
 */
#include "gui/Super_Control.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "gui/Screen.h"
#include "gui/ScreenManager.h"

using Sub = Super_Control::Sub_Controll;

Sub::~Sub_Controll() = default;
std::unique_ptr<Sub> Sub::newInstance() const { return nullptr; }
void Sub::load(const ControlLayers&, const ParamList&) {}
void Sub::draw() {}
void Sub::update() {}
void Sub::acquire() {}
void Sub::release() {}
void Sub::setLink(const std::string&) {}
void Sub::setPressed(bool) {}
float Sub::getValue() { return 0; }
void Sub::setValue(float) {}
void Sub::setStep(float) {}
bool Sub::wasClicked() { return false; }
bool Sub::isChecked() { return false; }
bool Sub::isPressed() { return false; }
bool Sub::isHovered() { return false; }
bool Sub::spareQuery() { return false; }
ListSelection Sub::getSelectedItems(const std::string&) { return {}; }
std::string Sub::getSelectedItem(const std::string&) { return {}; }
void Sub::setCollection(const std::string&) {}
void Sub::addItem(const std::string&, const std::string&, const std::string&, std::u16string_view, int) {}
void Sub::addItem(const std::string&, const std::string&, const std::string&, std::string_view, int) {}
void Sub::selectItem(const std::string&, const std::string&) {}
void Sub::scrollTo(const std::string&, int, int, bool) {}
void Sub::removeItems(const std::string&, const std::string&) {}
void Sub::clearCollection(const std::string&) {}
bool Sub::isScrolling() { return true; }
void Sub::setEnabled(bool) {}
void Sub::setText(std::u16string_view) {}
std::u16string Sub::getText() { return {}; }
void Sub::setPicture(Kest3::Picture*) {}
void Sub::setPictureFile(const std::string&) {}
PictureRect Sub::pictureRect() { return {}; }

// This must run before load or any helper below, because pictureFrom and pointer dereference these
// pointers without checking them.
void Sub::attach(Super_Control& owner, Screen& screen, ScreenManager& manager) {
    control_ = &owner;
    screen_ = &screen;
    manager_ = &manager;
}

const PointerState& Sub::pointer() const { return manager_->pointer(); }

// A null layer returns a default-constructed picture with `found` left at its default, so callers
// can test `found` instead of the layer pointer.
ControlPicture Sub::pictureFrom(const ControlLayer* layer) const {
    ControlPicture picture;
    if (!layer) return picture;
    picture.file = layer->layer.file;
    picture.x = control_->placeX(layer->layer.left);
    picture.y = control_->placeY(layer->layer.top);
    picture.width = layer->layer.width;
    picture.height = layer->layer.height;
    picture.blend = ControlPicture::blendCode(layer->layer.blend);
    picture.found = true;
    return picture;
}

ControlPicture Sub::findPicture(const ControlLayers& layers, std::string_view key, std::string_view value) const {
    return pictureFrom(findControlLayer(layers, key, value));
}

namespace {

// A layer's position comes from the art's text file and may lie anywhere in the int range; a snapped
// position beyond it stays at the range's end instead of wrapping round to the other side.
int withinInt(int64_t position) {
    return int(std::clamp<int64_t>(position, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Right snapping keeps the layer's distance from the right edge: with a 1024 document on a 1280
// screen, x = 900 becomes 1280 + 900 - 1024 = 1156. Centre snapping shifts by half the difference:
// 640 + 900 - 512 = 1028. The sums are done in 64 bits so they cannot overflow before clamping.
int Super_Control::placeX(int x) const {
    if (snapX == SnapRight) return withinInt(int64_t(screenWidth) + x - documentWidth);
    if (snapX == SnapCenter) return withinInt(int64_t(screenWidth / 2) + x - documentWidth / 2);
    return x;
}

// This works like placeX for rows: with a 768 document on an 800 screen, bottom snapping turns y =
// 700 into 732 and middle into 700 + 400 - 384 = 716. Top, or any other value, leaves y unchanged.
int Super_Control::placeY(int y) const {
    if (snapY == SnapMiddle) return withinInt(int64_t(y) + screenHeight / 2 - documentHeight / 2);
    if (snapY == SnapBottom) return withinInt(int64_t(y) + screenHeight - documentHeight);
    return y;
}
