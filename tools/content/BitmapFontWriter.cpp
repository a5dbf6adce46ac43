#include "content/BitmapFontWriter.h"

#include <algorithm>
#include <set>

#include "content/Files.h"
#include "content/PngWriter.h"

namespace qfcontent {
namespace {

// Empty columns and rows between cells, so filtering a scaled glyph never samples its neighbour.
constexpr int kGap = 2;

} // namespace

BitmapFontPicture buildBitmapFont(const FontFace& face, std::u16string_view characters, int pictureWidth) {
    BitmapFontPicture font;
    font.lineHeight = face.lineHeight();
    std::set<char16_t> unique(characters.begin(), characters.end());

    struct Placed {
        char16_t code;
        RenderedGlyph glyph;
        int x, y, width;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap;
    for (char16_t code : unique) {
        RenderedGlyph glyph = face.render(code);
        if (!glyph.present) continue;
        int width = std::max(glyph.advance, 1);
        if (x + width + kGap > pictureWidth) {
            x = kGap;
            y += font.lineHeight + kGap;
        }
        placed.push_back({code, std::move(glyph), x, y, width});
        x += width + kGap;
    }
    // Power-of-two height keeps the texture unpadded on every device.
    int height = 1;
    while (height < y + font.lineHeight + kGap) height *= 2;
    font.picture = Image(pictureWidth, height);
    for (const Placed& p : placed) {
        // Only the part of the glyph inside its cell is kept: overhanging strokes of italic-like shapes are
        // cut rather than bleeding into the next cell.
        const Image& g = p.glyph.picture;
        int top = p.y + face.ascender() - p.glyph.top;
        for (int gy = 0; gy < g.height(); ++gy)
            for (int gx = 0; gx < g.width(); ++gx) {
                int px = p.x + p.glyph.left + gx, py = top + gy;
                if (px >= p.x && px < p.x + p.width && py >= p.y && py < p.y + font.lineHeight)
                    font.picture.set(px, py, g.at(gx, gy));
            }
        font.glyphs.push_back({uint16_t(p.code), p.x, p.y, p.width});
    }
    return font;
}

std::string fontDataText(const BitmapFontPicture& font) {
    std::string out = std::to_string(font.lineHeight) + " " + std::to_string(font.glyphs.size()) + "\n";
    for (const FontGlyphRect& g : font.glyphs)
        out += std::to_string(g.code) + " " + std::to_string(g.x) + " " + std::to_string(g.y) + " " +
               std::to_string(g.width) + "\n";
    // The reader picks the text form by at least four line feeds among the first 100 bytes; blank lines are
    // white space to it, so a font of very few glyphs still reads as text.
    while (std::count(out.begin(), out.begin() + std::min<size_t>(out.size(), 100), '\n') < 4) out += "\n";
    return out;
}

bool writeBitmapFont(const std::filesystem::path& pngPath, const std::filesystem::path& dataPath,
                     const BitmapFontPicture& font) {
    return writePng(pngPath, font.picture) && writeFile(dataPath, fontDataText(font));
}

} // namespace qfcontent
