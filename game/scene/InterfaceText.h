#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BitmapFont;

namespace RUV {

// Text layout for the interface panes and dialog boxes: words wrapped to a width with a bitmap font.
// A word longer than the width stands on a line of its own; line breaks in the text are kept.
std::vector<std::u16string> WrapText(const BitmapFont& font, std::u16string_view text, int width);

struct TextRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The width of one line as DrawCentred lays it out.
int LineWidth(const BitmapFont& font, std::u16string_view text);
// One line centred in a rectangle, both ways.
void DrawCentred(const BitmapFont& font, std::u16string_view text, const TextRect& rect, int alpha, uint32_t colour);
// Lines from the top of the rectangle, moved up by `scroll` pixels, clipped to it; each line
// `lineHeight` apart.
void DrawLines(const BitmapFont& font, const std::vector<std::u16string>& lines, const TextRect& rect, int scroll,
               int lineHeight, int alpha, uint32_t colour);

} // namespace RUV
