#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "gui/ButtonLogic.h"
#include "gui/ControlPicture.h"

class Super_Control;

struct PointerState;

// A clickable picture with up to seven state pictures: the push button, check box and radio, and the
// step and scroll buttons of sliders and lists (whose picture keys carry a prefix such as "up_").
class ButtonState {
public:
    enum Role { Area, Normal, Clicked, Disabled, NormalOver, ClickedOver, DisabledOver, RoleCount };
    static constexpr std::array<std::string_view, RoleCount> kRoleKeys = {
        "area", "normal", "clicked", "disabled", "normal_over", "clicked_over", "disabled_over"};

    // `find` returns the picture of the first visible layer carrying a key (empty when none).
    void load(std::string_view prefix, const std::function<ControlPicture(const std::string& key)>& find);

    // One update with the manager's pointer samples; does nothing without a `normal` picture.
    ButtonCues update(const PointerState& pointer);
    // The state picture, then nothing else: labels are their owners' business.
    void draw(const Super_Control* settings) const;

    void acquire();
    void release();

    bool has(Role role) const { return pictures_[role].found; }
    const ControlPicture& picture(Role role) const { return pictures_[role]; }
    // Strictly inside the test picture (`area`, else `normal`) on one of its opaque texels.
    bool over(float x, float y) const;

    ButtonFlags flags;

private:
    const ControlPicture* chooseDrawn() const;

    std::array<ControlPicture, RoleCount> pictures_;
};
