#pragma once
#include <string>

#include "gui/ControlLayer.h"

struct TextStyle;
class TextBlock;
class TextStyleSet;
class ParamList;
namespace Kest3 { class Picture; }
class Super_Control;

// A text style from the keys of a `style` layer: `style` (name), `font` and `data` (the font picture
// and description, each joined to `folder` as written), `color`, `space_x`, `space_y`, `size`, `size_x`.
TextStyle readTextStyle(const ParamList& params, const std::string& folder);

// The label keys shared by labels, text boxes and the labels of buttons, sliders and bars: the box is
// the placed rectangle of the layer with key `label` (an empty box without one); `align` "right",
// "justify", "center" (in that priority) and "middle", "down" ("down" wins); `style` (default
// "normal"); `wrap`; `text`, widened byte by byte. The block looks its styles up in `styles`.
// Returns whether a `label` layer was found.
bool readLabelKeys(const ControlLayers& layers, const ParamList& params, const Super_Control& control,
                   const TextStyleSet& styles, TextBlock& block);

// Widens each byte to the 16-bit character of the same value.
std::u16string widenBytes(std::string_view bytes);
// Keeps the low byte of every character.
std::string narrowToBytes(std::u16string_view text);
