#include "gui/Sub_ProgressBar.h"

#include <algorithm>

#include "gui/PointerState.h"
#include "gui/Screen.h"
#include "gui/TextKeys.h"
#include "ximage/ParamList.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_ProgressBar::newInstance() const {
    return std::make_unique<Sub_ProgressBar>();
}

void Sub_ProgressBar::load(const ControlLayers& layers, const ParamList& params) {
    background_ = findPicture(layers, "background");
    object_ = findPicture(layers, "object");
    area_ = findPicture(layers, "area");
    next_ = findPicture(layers, "next");
    discrete_ = params.has("type", "discrete");
    clickable_ = params.has("clickable");
    hasLabel_ = readLabelKeys(layers, params, control(), screen().styles(), label_);
    // The artist places a second segment to show the pitch.
    if (next_.found) gap_ = next_.x - area_.x - object_.width;
    setValue(decimalKey(params, "val", value_));
}

void Sub_ProgressBar::setValue(float value) {
    // NaN fails both comparisons and would otherwise stay.
    value_ = value >= 0 ? std::min(value, 1.0f) : 0.0f;
}

ProgressLayout Sub_ProgressBar::layout() const {
    return {.areaX = area_.x, .areaWidth = area_.width, .objectWidth = object_.width, .gap = gap_,
            .discrete = discrete_};
}

void Sub_ProgressBar::update() {
    if (!discrete_ || !clickable_) return;
    // The manager's sample, not the raw engine state: a press taken by a control above, or made while
    // the screen fades, must not also change the bar.
    const PointerState& mouse = pointer();
    const bool leftWentDown = (mouse.now.button & 1) && !(mouse.before.button & 1);
    if (leftWentDown && area_.contains(mouse.now.x, mouse.now.y))
        value_ = progressValueAfterClick(layout(), value_, mouse.now.x);
}

void Sub_ProgressBar::draw() {
    background_.draw(&control());
    for (const ProgressSegment& segment : progressSegments(layout(), value_))
        object_.draw(segment.x, area_.y, &control(), 0, 0, segment.width, -1);
    if (hasLabel_) label_.draw(0, 0, -1, -1);
}

void Sub_ProgressBar::acquire() {
    background_.acquire();
    object_.acquire();
}

void Sub_ProgressBar::release() {
    background_.release();
    object_.release();
}

void Sub_ProgressBar::setText(std::u16string_view text) { label_.setText(text); }
std::u16string Sub_ProgressBar::getText() { return label_.text(); }
