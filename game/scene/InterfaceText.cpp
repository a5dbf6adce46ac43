/*
 * Wraps UTF-16 text into lines by measuring with a bitmap font, and draws single centred lines or
 * scrolled, clipped blocks of lines.
 */
#include "game/scene/InterfaceText.h"

#include "text/BitmapFont.h"

namespace RUV {

namespace {

constexpr int kSpacing = 0;
constexpr int kBlendAlpha = 1;

} // namespace

std::vector<std::u16string> WrapText(const BitmapFont& font, std::u16string_view text, int width) {
    std::vector<std::u16string> lines;
    std::u16string line;
    size_t i = 0;
    const auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    while (i < text.size()) {
        // Each line break flushes the current line, even an empty one, so "\n\n" gives two empty
        // lines.
        if (text[i] == u'\n' || text[i] == u'\r') {
            flush();
            // A CR LF pair is one break.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++i;
            continue;
        }
        // Spaces are never copied, so any run of spaces between words becomes one space.
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != u' ' && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const std::u16string_view word = text.substr(i, end - i);
        std::u16string candidate = line.empty() ? std::u16string(word) : line + u" " + std::u16string(word);
        // A line is broken only when it already holds a word, so a word wider than the line stands
        // alone. A width of 0 or less disables wrapping.
        if (!line.empty() && width > 0 && font.measure(candidate, kSpacing) > width) {
            flush();
            candidate = std::u16string(word);
        }
        line = std::move(candidate);
        i = end;
    }
    // A break at the very end adds no empty line: "ab\n" gives just "ab".
    if (!line.empty())
        flush();
    return lines;
}

int LineWidth(const BitmapFont& font, std::u16string_view text) { return font.measure(text, kSpacing); }

void DrawCentred(const BitmapFont& font, std::u16string_view text, const TextRect& rect, int alpha, uint32_t colour) {
    if (text.empty() || alpha <= 0)
        return;
    const int w = LineWidth(font, text);
    // For example, rect.x 100, width 200 and a text width of 80 give x = 160. A line wider than
    // the rectangle starts left of it.
    const int x = rect.x + (rect.width - w) / 2;
    const int y = rect.y + (rect.height - font.lineHeight()) / 2;
    font.drawText(text, x, y, -1.0f, kSpacing, 0, uint8_t(alpha > 255 ? 255 : alpha), colour, kBlendAlpha, -1, -1,
                  -1, -1);
}

void DrawLines(const BitmapFont& font, const std::vector<std::u16string>& lines, const TextRect& rect, int scroll,
               int lineHeight, int alpha, uint32_t colour) {
    if (alpha <= 0 || lineHeight <= 0)
        return;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = rect.y + int(i) * lineHeight - scroll;
        // Lines entirely outside the rectangle are skipped. Lines that are partly inside are
        // clipped by drawText to the rectangle.
        if (y + lineHeight <= rect.y || y >= rect.y + rect.height)
            continue;
        font.drawText(lines[i], rect.x, y, -1.0f, kSpacing, 0, uint8_t(alpha > 255 ? 255 : alpha), colour,
                      kBlendAlpha, rect.x, rect.y, rect.width, rect.height);
    }
}

} // namespace RUV
