/*
 * Runs the push button, check box and radio button. load reads the kind, group, link, state
 * pictures, sounds and label. Each frame, update runs the ButtonState, plays the sounds it
 * reports, follows a push button's link and keeps a radio group exclusive. Radios find their group
 * by scanning the owning screen's controls, so a group reaches only as far as one screen. The
 * query methods read whatever flags the last update or setter left.
 */
#include "gui/Sub_Button.h"

#include "gui/PointerState.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/TextKeys.h"
#include "ximage/ParamList.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_Button::newInstance() const { return std::make_unique<Sub_Button>(); }

void Sub_Button::load(const ControlLayers& layers, const ParamList& params) {
    // When a group carries several kind keys the later one in this order wins.
    kind_ = PushButton;
    if (params.has("checkbox")) kind_ = CheckBox;
    if (params.has("radio")) kind_ = Radio;
    group_ = params.get("group");
    link_ = params.get("link");

    sounds_.load(layers, screen());
    state_.load("", [&](const std::string& key) { return findPicture(layers, key); });
    state_.flags.toggle = kind_ != PushButton;
    if (params.has("on")) state_.flags.down = 1;
    if (params.has("disable")) state_.flags.disabled = 1;
    // hasLabel_ gates the label in draw, so a button without label keys draws only its state
    // pictures.
    hasLabel_ = readLabelKeys(layers, params, control(), screen().styles(), label_);
}

void Sub_Button::draw() {
    state_.draw(&control());
    if (hasLabel_) label_.draw(0, 0, -1, -1);
}

void Sub_Button::update() {
    const PointerState& mouse = pointer();
    // state_.update must run first in the frame. Every check below reads the flags it just wrote,
    // including previousDown for edge detection.
    sounds_.play(manager(), state_.update(mouse));
    const ButtonFlags& flags = state_.flags;
    // releasedOver_ is true only for the frame in which a check box or radio press is released
    // over the button. A push button never sets it.
    releasedOver_ = kind_ != PushButton && mouse.wentUp() && flags.hit && flags.previousDown;

    // A push button follows its link only on the frame it comes up and only while it is enabled.
    // The link is joined to the screen's parent folder, so it names a path relative to this
    // screen's folder.
    if (kind_ == PushButton && !link_.empty() && !flags.down && flags.previousDown && !flags.disabled)
        manager().goTo(screen().parentFolder() + link_, false);

    if (kind_ == Radio) {
        // A radio cannot be switched off by clicking it: only another radio of its group does that.
        if (!flags.down && flags.previousDown) state_.flags.down = 1;
        // The other radios are cleared only on the frame this one newly went down, not on every
        // frame it stays down.
        if (flags.down && !flags.previousDown) releaseOtherRadios();
    }
}

void Sub_Button::releaseOtherRadios() {
    Screen& owner = screen();
    for (std::size_t i = 0; i < owner.controlCount(); ++i) {
        Super_Control* other = owner.control(i);
        // object holds the control's kind-specific part. Null controls and controls that are not
        // buttons are skipped by the null check and the dynamic_cast.
        auto* button = other ? dynamic_cast<Sub_Button*>(other->object.get()) : nullptr;
        if (button && button != this && button->kind_ == Radio && button->group_ == group_)
            button->state_.flags.down = 0;
    }
}

void Sub_Button::acquire() {
    state_.acquire();
    sounds_.acquire(manager());
}

void Sub_Button::release() {
    state_.release();
    sounds_.release(manager());
}

void Sub_Button::setLink(const std::string& link) { link_ = link; }

void Sub_Button::setPressed(bool pressed) {
    state_.flags.down = pressed ? 1 : 0;
    // Pressing a radio from code clears the rest of its group, just as a click does. Setting it
    // unpressed leaves the other radios alone.
    if (pressed && kind_ == Radio) releaseOtherRadios();
}

// True only when the last update saw down turn off.
bool Sub_Button::wasClicked() { return !state_.flags.down && state_.flags.previousDown; }
bool Sub_Button::isChecked() { return releasedOver_; }
bool Sub_Button::isPressed() { return state_.flags.down != 0; }
bool Sub_Button::isHovered() { return state_.flags.hit != 0; }
void Sub_Button::setEnabled(bool enabled) { setButtonEnabled(state_.flags, enabled); }
void Sub_Button::setText(std::u16string_view text) { label_.setText(text); }
std::u16string Sub_Button::getText() { return label_.text(); }
