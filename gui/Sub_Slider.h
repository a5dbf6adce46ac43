#pragma once
#include "gui/ButtonState.h"
#include "gui/ControlSounds.h"
#include "gui/Super_Control.h"
#include "text/TextBlock.h"

// A knob on a track with a step button at each end, holding a value from 0 to 1 (volumes and the like).
class Sub_Slider : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void update() override;
    void acquire() override;
    void release() override;
    float getValue() override { return value_; }
    void setValue(float value) override { value_ = value; }
    void setStep(float step) override { step_ = step; }
    bool wasClicked() override;
    bool isPressed() override;
    void setText(std::u16string_view text) override;
    std::u16string getText() override;

private:
    // The knob's rectangle moved along the track by the value.
    int knobX() const;
    int knobY() const;
    float along(float x, float y) const { return vertical_ ? y : x; }
    void stepByButtons();
    void dragKnob();
    void enableButtonsAtEnds();

    float value_ = 0.5f;
    float step_ = 0.1f;
    float length_ = 0;
    bool vertical_ = false;
    bool dragging_ = false;
    float dragOffset_ = 0;
    ControlPicture background_, knob_;
    ButtonState up_, down_;
    ControlSounds sounds_;
    TextBlock label_;
    bool hasLabel_ = false;
};
