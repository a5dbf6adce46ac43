/*
 * Wraps one FreeType library and face in a private State, renders single characters into white
 * coverage pictures, and lays out one-line text from them. render, ascender and lineHeight need a
 * successful open. Before that, or after a failed open, they give an absent glyph or 0.
 * measureText and drawText move the pen by each glyph's rounded advance. drawText places glyphs
 * against a baseline one ascender below the given top.
 */
#include "content/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace qfcontent {

struct FontFace::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Frees the face before the library that created it. Either may still be null after a partial
    // open.
    ~State() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace() : state_(std::make_unique<State>()) {}
FontFace::~FontFace() = default;

bool FontFace::open(const std::filesystem::path& file, int pixelSize) {
    // Replacing the state first releases any font opened earlier.
    state_ = std::make_unique<State>();
    if (FT_Init_FreeType(&state_->library) != 0 ||
        FT_New_Face(state_->library, file.string().c_str(), 0, &state_->face) != 0 ||
        FT_Set_Pixel_Sizes(state_->face, 0, FT_UInt(pixelSize)) != 0) {
        std::printf("cannot open font %s\n", file.string().c_str());
        // The partly built state is dropped for an empty one, so later calls see no face.
        state_ = std::make_unique<State>();
        return false;
    }
    return true;
}

RenderedGlyph FontFace::render(char32_t code) const {
    RenderedGlyph glyph;
    FT_Face face = state_->face;
    if (!face) return glyph;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    // Index 0 is the font's missing-glyph slot, so a lacking character comes back with present
    // false and advance 0.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.present = true;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The advance is 26.6 fixed point rounded to the nearest pixel: 650 gives (650 + 32) >> 6 =
    // 10.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    // Bitmaps in other pixel modes keep their metrics but get no picture.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    glyph.picture = Image(int(bitmap.width), int(bitmap.rows));
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x)
            glyph.picture.set(int(x), int(y), argb(bitmap.buffer[y * unsigned(bitmap.pitch) + x], 255, 255, 255));
    return glyph;
}

int FontFace::ascender() const {
    // Rounds the 26.6 ascender up to whole pixels. In lineHeight the descender is negative, hence
    // the minus before it.
    return state_->face ? int((state_->face->size->metrics.ascender + 63) >> 6) : 0;
}

int FontFace::lineHeight() const {
    return state_->face ? ascender() + int((-state_->face->size->metrics.descender + 63) >> 6) : 0;
}

int measureText(const FontFace& face, std::u16string_view text) {
    int width = 0;
    for (char16_t c : text) width += face.render(c).advance;
    return width;
}

void drawText(Image& img, const FontFace& face, int x, int y, std::u16string_view text, Argb colour) {
    const int baseline = y + face.ascender();
    for (char16_t c : text) {
        RenderedGlyph g = face.render(c);
        for (int gy = 0; gy < g.picture.height(); ++gy)
            for (int gx = 0; gx < g.picture.width(); ++gx)
                img.blend(x + g.left + gx, baseline - g.top + gy, colour, float(alphaOf(g.picture.at(gx, gy))) / 255.0f);
        x += g.advance;
    }
}

} // namespace qfcontent
