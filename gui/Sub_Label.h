#pragma once
#include "gui/Super_Control.h"
#include "text/TextBlock.h"

// A text in the box of its `label` layer, with the label keys' alignment, style and wrapping.
class Sub_Label : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void setText(std::u16string_view text) override;
    std::u16string getText() override;

    const TextBlock& block() const { return block_; }

private:
    TextBlock block_;
};
