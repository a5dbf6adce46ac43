#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kest3 { class Picture; }

struct FontGlyph {
    uint16_t code = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
};

// A bitmap font: the glyphs stand side by side in `font.png`, `font.data` tells where. Glyph lookup
// is constant-time through a 65536-entry index over the glyph table (sorted by code).
class BitmapFont {
public:
    static constexpr int kScaleOne = 4096;

    BitmapFont();
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Drops any previous content first. False when the description is missing, empty or damaged,
    // or the picture fails to load; the font is then empty, draws nothing and measures 0.
    bool load(const std::string& picturePath, const std::string& dataPath);
    void clear();

    // Installs a glyph table directly (sorted here); used by load and by code that builds fonts.
    void setGlyphs(std::vector<FontGlyph> glyphs, int lineHeight);

    int lineHeight() const { return lineHeight_; }
    const FontGlyph* glyph(uint32_t code) const;
    const std::vector<FontGlyph>& glyphs() const { return glyphs_; }
    Kest3::Picture* picture() const { return picture_.get(); }

    // Advance of one character: scale x * (spacing + glyph width) / 4096, 0 without a glyph.
    int advance(uint32_t code, int spacing, int scaleX = kScaleOne) const;
    // Width of the widest line (lines end at code 10).
    int measure(std::u16string_view text, int spacing, int scaleX = kScaleOne) const;
    int measure(std::string_view text, int spacing, int scaleX = kScaleOne) const;

    // clipW or clipH below 0: no clipping. Scales in 4096ths.
    void drawText(std::u16string_view text, int x, int y, float depth, int spacing, int lineSpacing,
                  uint8_t alpha, uint32_t colour, int blend, int clipX, int clipY, int clipW, int clipH,
                  int scaleX = kScaleOne, int scaleY = kScaleOne) const;
    void drawText(std::string_view text, int x, int y, float depth, int spacing, int lineSpacing,
                  uint8_t alpha, uint32_t colour, int blend, int clipX, int clipY, int clipW, int clipH,
                  int scaleX = kScaleOne, int scaleY = kScaleOne) const;

private:
    template <class Text>
    int measureUnits(const Text& text, int spacing, int scaleX) const;
    template <class Text>
    void drawUnits(const Text& text, int x, int y, float depth, int spacing, int lineSpacing, uint8_t alpha,
                   uint32_t colour, int blend, int clipX, int clipY, int clipW, int clipH, int scaleX,
                   int scaleY) const;
    void drawGlyph(const FontGlyph& g, int px, int py, float depth, uint8_t alpha, uint32_t colour, int blend,
                   int clipX, int clipY, int clipW, int clipH, int scaleX, int scaleY) const;
    bool loadTextForm(const std::string& picturePath, std::string_view data);
    bool loadCodeListForm(const std::string& picturePath, std::string_view data);
    void dropGlyphsOutside(int pictureWidth, int pictureHeight);

    std::unique_ptr<Kest3::Picture> picture_;
    std::vector<FontGlyph> glyphs_;
    std::vector<uint32_t> index_;  // 65536 entries once glyphs are set
    int lineHeight_ = 0;
};

// ---- font.data readers (no picture needed) ------------------------------------------------------

// The text form is chosen when the first 100 bytes hold at least 4 line feeds.
bool isTextFontData(std::string_view data);
// Line height and glyph count, then that many records "code x y width". Stops at the stated count;
// fails when records are missing, a code is outside 0..65535 or a number is negative.
bool parseTextFontData(std::string_view data, std::vector<FontGlyph>& glyphs, int& lineHeight);
// A 2-byte mark, then 16-bit little-endian codes in picture order.
std::vector<char16_t> parseFontCodeList(std::string_view data);
// Finds glyph rectangles by the marker colour (the pixel at 0,0): columns left to right, rows from 1
// down; every marker closes the next glyph. Glyphs of width 0 are left out.
std::vector<FontGlyph> findMarkedGlyphs(const std::vector<char16_t>& codes, int width, int height,
                                        const std::function<uint32_t(int, int)>& pixel);
