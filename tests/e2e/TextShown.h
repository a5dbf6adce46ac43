#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "LayerSpots.h"

namespace qfe2e {

// Whether a screen pixel `shown` is a letter's rather than the picture `under` it: a translucent pane
// lets a tenth of the scene through, which moves its colour by at most 26 per channel; a letter, light
// or dark, stands out by more.
bool textPixel(uint32_t shown, std::optional<uint32_t> under);

// The picture the game draws beneath the text box `area` of `folder`: the last layer before it that is
// neither another text box nor a pressed face, and covers the box whole.
std::optional<LayerSpot> textBackdrop(const std::filesystem::path& folder, const LayerSpot& area);

// Captions are centred in their boxes; a text box's lines start at its left edge.
enum class TextAlign { Centred, Left };

// Empty when the screenshot shows text in `area` and none of it on the box's outermost pixels, where a
// text wider or taller than its box is cut (a left-aligned text may touch the left edge, where its lines
// start); otherwise an error text naming `what`.
std::string textShownWhole(const Screenshot& shot, const std::filesystem::path& folder, const LayerSpot& area,
                           const std::string& what, TextAlign align);

// Polls screenshots until `area` shows its text whole, for at most five seconds: a text fades in, and
// a counter may change on the way. The last error text otherwise.
std::string awaitTextWhole(Session& s, const std::filesystem::path& folder, const LayerSpot& area,
                           const std::string& what, TextAlign align);

} // namespace qfe2e
