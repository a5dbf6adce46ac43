#pragma once
#include "gui/Super_Control.h"
#include "gui/ValueMath.h"
#include "text/TextBlock.h"

// A bar filled with repeated segment pictures up to its value (0 to 1); a discrete, clickable bar
// also takes clicks in whole segments.
class Sub_ProgressBar : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void update() override;
    void acquire() override;
    void release() override;
    float getValue() override { return value_; }
    void setValue(float value) override;
    void setText(std::u16string_view text) override;
    std::u16string getText() override;

private:
    ProgressLayout layout() const;

    float value_ = 0;
    ControlPicture background_, object_, area_, next_;
    int gap_ = 0;
    bool discrete_ = false;
    bool clickable_ = false;
    TextBlock label_;
    bool hasLabel_ = false;
};
