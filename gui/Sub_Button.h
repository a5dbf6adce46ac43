#pragma once
#include <string>

#include "gui/ButtonState.h"
#include "gui/ControlSounds.h"
#include "gui/Super_Control.h"
#include "text/TextBlock.h"

// The push button, check box and radio button: up to seven state pictures, an optional hit area, an
// optional label, click sounds and a link to another screen. The hit test is pixel-exact.
class Sub_Button : public Super_Control::Sub_Controll {
public:
    enum Kind { PushButton = 1, CheckBox = 2, Radio = 3 };

    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void update() override;
    void acquire() override;
    void release() override;
    void setLink(const std::string& link) override;
    void setPressed(bool pressed) override;
    bool wasClicked() override;
    bool isChecked() override;
    bool isPressed() override;
    bool isHovered() override;
    void setEnabled(bool enabled) override;
    void setText(std::u16string_view text) override;
    std::u16string getText() override;

    Kind kind() const { return kind_; }
    const std::string& group() const { return group_; }

private:
    // A radio that went down takes the others of its group on the same screen up.
    void releaseOtherRadios();

    Kind kind_ = PushButton;
    std::string group_;
    std::string link_;
    ButtonState state_;
    ControlSounds sounds_;
    TextBlock label_;
    bool hasLabel_ = false;
    bool releasedOver_ = false;
};
