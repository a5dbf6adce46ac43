#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "content/Image.h"

namespace qfcontent {

// One glyph rendered by FreeType: its coverage as a white picture with alpha, placed relative to the pen.
struct RenderedGlyph {
    Image picture;   // white, alpha = coverage; may be empty (a space)
    int left = 0;    // pen x to the picture's left edge
    int top = 0;     // baseline to the picture's top edge (positive upwards)
    int advance = 0; // pen movement in whole pixels
    bool present = false; // the font has a glyph for the character
};

// A TrueType face opened at a pixel size (Debian's fonts-dejavu-core gives the demo its letters).
class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Prints one line and returns false when the file cannot be opened as a font.
    bool open(const std::filesystem::path& file, int pixelSize);
    RenderedGlyph render(char32_t code) const;
    int ascender() const;    // pixels above the baseline
    int lineHeight() const;  // ascender + descender, whole pixels

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Width of a one-line text in pixels; characters the face lacks take no room.
int measureText(const FontFace& face, std::u16string_view text);
// Draws a one-line text with the top of its line at (x, y), in `colour`.
void drawText(Image& img, const FontFace& face, int x, int y, std::u16string_view text, Argb colour);

} // namespace qfcontent
