/*
 * Loads a button's state pictures by role key, hit-tests pointer samples against them, passes both
 * samples to stepButton, and picks the picture to draw from the flags. Call load before update or
 * draw. acquire loads only found pictures, and over needs a loaded picture, so hit tests fail
 * until acquire.
 */
#include "gui/ButtonState.h"

#include "gui/PointerState.h"

void ButtonState::load(std::string_view prefix, const std::function<ControlPicture(const std::string& key)>& find) {
    for (int role = 0; role < RoleCount; ++role) {
        pictures_[role] = find(std::string(prefix) + std::string(kRoleKeys[role]));
    }
}

bool ButtonState::over(float x, float y) const {
    // When found, `area` replaces `normal` as the hit region, so the clickable shape can differ
    // from the drawn picture.
    const ControlPicture& test = has(Area) ? pictures_[Area] : pictures_[Normal];
    return test.opaqueAt(x, y);
}

ButtonCues ButtonState::update(const PointerState& pointer) {
    if (!has(Normal)) return {};
    // `overBefore` uses the earlier sample, which lets stepButton tell entering from leaving.
    return stepButton(flags, pointer, over(pointer.now.x, pointer.now.y), over(pointer.before.x, pointer.before.y));
}

const ControlPicture* ButtonState::chooseDrawn() const {
    auto firstOf = [this](std::initializer_list<Role> roles) -> const ControlPicture* {
        for (Role role : roles)
            if (has(role)) return &pictures_[role];
        return nullptr;
    };
    const bool hover = flags.hover != 0;
    // Each state falls back to plainer pictures. For example, disabled and hovered without
    // `disabled_over` draws `disabled`, else `normal`; the result is null only when `normal` is
    // missing too.
    if (flags.disabled) return hover ? firstOf({DisabledOver, Disabled, Normal}) : firstOf({Disabled, Normal});
    if (flags.down) return hover ? firstOf({ClickedOver, Clicked, Normal}) : firstOf({Clicked, Normal});
    return hover ? firstOf({NormalOver, Normal}) : firstOf({Normal});
}

void ButtonState::draw(const Super_Control* settings) const {
    if (const ControlPicture* picture = chooseDrawn()) picture->draw(settings);
}

void ButtonState::acquire() {
    for (ControlPicture& picture : pictures_)
        if (picture.found) picture.acquire();
}

void ButtonState::release() {
    for (ControlPicture& picture : pictures_) picture.release();
}
