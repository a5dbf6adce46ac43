/*
 * Shows a single text block. The block is set up from the label keys at load, drawn as it stands,
 * and read or replaced through getText and setText.
 */
#include "gui/Sub_Label.h"

#include "gui/Screen.h"
#include "gui/TextKeys.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_Label::newInstance() const { return std::make_unique<Sub_Label>(); }

void Sub_Label::load(const ControlLayers& layers, const ParamList& params) {
    readLabelKeys(layers, params, control(), screen().styles(), block_);
}

void Sub_Label::draw() { block_.draw(0, 0, -1, -1); }

void Sub_Label::setText(std::u16string_view text) { block_.setText(text); }

std::u16string Sub_Label::getText() { return block_.text(); }
