/*
 * Implements a slider whose value is shown as a knob shifted along a track. load reads the
 * orientation, sounds, pictures, the two step buttons, the track length from the "area" layer and
 * the initial value and step. Each update plays the button sounds, applies button steps, lets the
 * knob be dragged, snaps the result with snapSliderValue and then enables or disables the end
 * buttons. The knob's drawn and hit position both come from knobX and knobY, which offset the knob
 * picture's own position by length_ times value_.
 */
#include "gui/Sub_Slider.h"

#include "gui/PointerState.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/TextKeys.h"
#include "gui/ValueMath.h"
#include "ximage/Numbers.h"
#include "ximage/ParamList.h"

namespace {

// Edge detection: true only on the update where the button changed from up to down.
bool wentDown(const ButtonFlags& flags) { return flags.down && !flags.previousDown; }
bool wentUp(const ButtonFlags& flags) { return !flags.down && flags.previousDown; }

} // namespace

std::unique_ptr<Super_Control::Sub_Controll> Sub_Slider::newInstance() const { return std::make_unique<Sub_Slider>(); }

void Sub_Slider::load(const ControlLayers& layers, const ParamList& params) {
    vertical_ = params.has("align", "vertical");
    sounds_.load(layers, screen());
    background_ = findPicture(layers, "background");
    knob_ = findPicture(layers, "slider");
    // Hands the button loader a lookup function so it can find its pictures by name inside these
    // layers.
    auto find = [&](const std::string& key) { return findPicture(layers, key); };
    up_.load("up_", find);
    down_.load("down_", find);
    // Without an "area" layer length_ stays 0, and dragKnob then never lets a drag begin.
    if (const ControlLayer* area = findControlLayer(layers, "area"))
        length_ = float(vertical_ ? area->layer.height : area->layer.width);
    hasLabel_ = readLabelKeys(layers, params, control(), screen().styles(), label_);
    // At this point the third argument passed is still the member's in-class value, 0.5 for val
    // and 0.1 for step.
    value_ = decimalKey(params, "val", value_);
    step_ = decimalKey(params, "step", step_);
}

// Computed in double, then truncated. Example: knob_.x 10, length 200, value 0.25 gives 10 + 50 =
// 60.
int Sub_Slider::knobX() const { return vertical_ ? knob_.x : truncToInt32(double(knob_.x) + double(length_) * double(value_)); }
int Sub_Slider::knobY() const { return vertical_ ? truncToInt32(double(knob_.y) + double(length_) * double(value_)) : knob_.y; }

void Sub_Slider::update() {
    const PointerState& mouse = pointer();
    sounds_.play(manager(), up_.update(mouse));
    sounds_.play(manager(), down_.update(mouse));
    stepByButtons();
    dragKnob();
    // Snapping after both the step and the drag means the frame ends on the step grid, and
    // enableButtonsAtEnds below compares the snapped value.
    value_ = snapSliderValue(value_, step_);
    enableButtonsAtEnds();
}

void Sub_Slider::stepByButtons() {
    // On a vertical track a larger value moves the knob down, so the up button lowers the value.
    // Example: step 0.1, value 0.5 becomes 0.4.
    const float towardUp = vertical_ ? -step_ : step_;
    if (wentDown(up_.flags)) value_ += towardUp;
    if (wentDown(down_.flags)) value_ -= towardUp;
}

void Sub_Slider::dragKnob() {
    const PointerState& mouse = pointer();
    const float at = along(mouse.now.x, mouse.now.y);
    const float x = mouse.now.x, y = mouse.now.y;
    // Strict comparisons: a pointer exactly on the knob's edge does not count as over it.
    const bool overKnob = knob_.found && x > float(knobX()) && x < float(knobX() + knob_.width) &&
                          y > float(knobY()) && y < float(knobY() + knob_.height);
    // A track of no length cannot turn a position into a value: the knob does not take the press.
    if (mouse.wentDown() && overKnob && length_ > 0) {
        // Keeps the gap between the pointer and the knob's value position so the knob does not
        // jump. Example: length 200, value 0.5, pointer at 130 gives offset −30, and a later
        // pointer at 150 gives (−30 + 150) / 200 = 0.6.
        dragOffset_ = length_ * value_ - at;
        dragging_ = true;
    }
    // Releasing anywhere ends the drag, even off the knob.
    if (mouse.wentUp()) dragging_ = false;
    if (mouse.held() && dragging_) value_ = (dragOffset_ + at) / length_;
}

void Sub_Slider::enableButtonsAtEnds() {
    const float upEnd = vertical_ ? 0.0f : 1.0f;
    const float downEnd = vertical_ ? 1.0f : 0.0f;
    // Exact float comparison, so a button is disabled only when the value is exactly at its end.
    setButtonEnabled(up_.flags, value_ != upEnd);
    setButtonEnabled(down_.flags, value_ != downEnd);
}

void Sub_Slider::draw() {
    up_.draw(&control());
    down_.draw(&control());
    background_.draw(&control());
    knob_.draw(knobX(), knobY(), &control());
    if (hasLabel_) label_.draw(0, 0, -1, -1);
}

void Sub_Slider::acquire() {
    background_.acquire();
    knob_.acquire();
    up_.acquire();
    down_.acquire();
    sounds_.acquire(manager());
}

void Sub_Slider::release() {
    background_.release();
    knob_.release();
    up_.release();
    down_.release();
    sounds_.release(manager());
}

// True only on the update where a step button is released; ending a knob drag does not count.
bool Sub_Slider::wasClicked() { return wentUp(up_.flags) || wentUp(down_.flags); }
bool Sub_Slider::isPressed() { return dragging_ || up_.flags.down || down_.flags.down; }
void Sub_Slider::setText(std::u16string_view text) { label_.setText(text); }
std::u16string Sub_Slider::getText() { return label_.text(); }
