/*
 * Reads the text keys of a control description into a TextStyle or a TextBlock, and converts
 * between byte strings and 16-bit text one unit at a time. readLabelKeys places the label's box
 * through the control's snapping, then sets alignment, style, wrapping and text on the block.
 */
#include "gui/TextKeys.h"

#include <cstdlib>

#include "gui/Super_Control.h"
#include "text/TextBlock.h"
#include "text/TextStyle.h"
#include "ximage/ParamList.h"

namespace {

// Text that does not start with a number reads as 0, so unset spacing and size keys give 0.
float decimal(const ParamList& params, std::string_view key) {
    return std::strtof(params.get(key).c_str(), nullptr);
}

} // namespace

TextStyle readTextStyle(const ParamList& params, const std::string& folder) {
    TextStyle style;
    style.name = params.get("style");
    // Nothing is inserted between the folder and the name, so the folder needs its trailing
    // separator already.
    if (params.has("font")) style.fontPath = folder + params.get("font");
    if (params.has("data")) style.dataPath = folder + params.get("data");
    if (params.has("color")) style.colour = TextStyle::readColour(params.get("color"));
    style.space_x = decimal(params, "space_x");
    style.space_y = decimal(params, "space_y");
    style.size = decimal(params, "size");
    style.size_x = decimal(params, "size_x");
    return style;
}

bool readLabelKeys(const ControlLayers& layers, const ParamList& params, const Super_Control& control,
                   const TextStyleSet& styles, TextBlock& block) {
    const ControlLayer* label = findControlLayer(layers, "label");
    // The label layer's parameters hold its group's keys and its own: buttons write their alignment
    // into the layer, check boxes their text into the group.
    const ParamList& keys = label ? label->params : params;
    if (label)
        block.setBox(control.placeX(label->layer.left), control.placeY(label->layer.top), label->layer.width,
                     label->layer.height);
    else
        block.setBox(0, 0, 0, 0);

    // The horizontal checks run in order, so a description holding both align "right" and align
    // "center" gets Right.
    int horizontal = TextBlock::Left;
    if (keys.has("align", "right")) horizontal = TextBlock::Right;
    else if (keys.has("align", "justify")) horizontal = TextBlock::Justify;
    else if (keys.has("align", "center")) horizontal = TextBlock::Center;
    int vertical = TextBlock::Top;
    if (keys.has("align", "down")) vertical = TextBlock::Bottom;
    else if (keys.has("align", "middle")) vertical = TextBlock::Middle;
    block.setAlign(horizontal, vertical);

    std::string style = keys.get("style");
    block.setStyles(&styles);
    block.setStyle(style.empty() ? "normal" : style);
    block.setWrap(keys.has("wrap"));
    block.setText(widenBytes(keys.get("text")));
    return label != nullptr;
}

std::u16string widenBytes(std::string_view bytes) {
    std::u16string wide;
    wide.reserve(bytes.size());
    // Casting through unsigned char first keeps bytes 128 to 255 as characters 128 to 255 instead
    // of sign-extending them.
    for (char c : bytes) wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

std::string narrowToBytes(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    // Characters above 255 lose their high byte, so U+0141 becomes 0x41; widenBytes reverses this
    // only for text that came from bytes.
    for (char16_t c : text) narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
}
