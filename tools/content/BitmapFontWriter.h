#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/FontFace.h"
#include "content/Image.h"

namespace qfcontent {

// Where one character's glyph stands in `font.png`: the rectangle x, y, width x line height.
struct FontGlyphRect {
    uint16_t code = 0;
    int x = 0, y = 0, width = 0;
};

// A bitmap font as the game reads it: white glyphs on transparent ground, side by side in rows.
struct BitmapFontPicture {
    Image picture;
    int lineHeight = 0;
    std::vector<FontGlyphRect> glyphs;   // ascending code order
};

// Renders `characters` (each once; characters the face lacks are left out) into rows of glyph cells.
// Each cell is as wide as the character's advance, so drawing glyphs side by side spaces the text.
BitmapFontPicture buildBitmapFont(const FontFace& face, std::u16string_view characters, int pictureWidth = 512);

// The text form of `font.data`: line height and glyph count, then one "code x y width" line per glyph.
std::string fontDataText(const BitmapFontPicture& font);

// Writes the picture and the text-form glyph description, e.g. Data/font.png and Data/font.data.
bool writeBitmapFont(const std::filesystem::path& pngPath, const std::filesystem::path& dataPath,
                     const BitmapFontPicture& font);

} // namespace qfcontent
