/*
 * Feeds bytes to the font description parsers and to the glyph-marker search, then measures text
 * with each resulting font.
 */
#include "text/BitmapFont.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

// Both description forms; the marker search runs over a synthetic picture made from the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<FontGlyph> glyphs;
    int lineHeight = 0;
    BitmapFont font;
    if (isTextFontData(bytes) && parseTextFontData(bytes, glyphs, lineHeight)) font.setGlyphs(glyphs, lineHeight);
    const std::vector<char16_t> codes = parseFontCodeList(bytes);
    const int width = 64, height = 8;
    // Each pixel is the low bit of an input byte, wrapping around the input, so the 64 by 8 grid
    // exists even for short input; empty input gives an all-zero picture.
    const auto pixel = [&](int x, int y) -> uint32_t {
        const std::size_t i = static_cast<std::size_t>(y * width + x);
        return size ? (data[i % size] & 1) : 0;
    };
    BitmapFont marked;
    marked.setGlyphs(findMarkedGlyphs(codes, width, height, pixel), height);
    (void)font.measure(std::u16string_view(u"Quenfold\nfont"), 1);
    (void)marked.measure(bytes, 0);
    return 0;
}
