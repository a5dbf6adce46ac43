/*
 * Parses bitmap-font metrics and builds glyph tables from three sources. The first is a text
 * record: a header of line height and glyph count, then four integers per glyph (code, x, y,
 * width), all range-checked. The second is a list of 16-bit little-endian codes after a two-byte
 * lead. The third is a strip image whose marker pixels split it into glyph columns. isTextFontData
 * tells text records apart by counting line feeds near the start. Errors are printed and reported
 * as false with an empty glyph list.
 */
#include "text/BitmapFont.h"

#include <algorithm>
#include <cstdio>

namespace {

// Reads the next decimal integer (leading white space skipped); false at the end or on a non-number.
bool nextInteger(std::string_view s, std::size_t& p, int64_t& out) {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\n' || s[p] == '\r' || s[p] == '\v' || s[p] == '\f')) ++p;
    if (p >= s.size()) return false;
    bool negative = false;
    // A sign is consumed even when no digit follows, so p has moved past it when the call fails.
    if (s[p] == '-' || s[p] == '+') negative = s[p++] == '-';
    if (p >= s.size() || s[p] < '0' || s[p] > '9') return false;
    int64_t v = 0;
    for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p)
        if (v < (int64_t(1) << 40)) v = v * 10 + (s[p] - '0');  // saturate far above any valid value
    out = negative ? -v : v;
    return true;
}

} // namespace

bool isTextFontData(std::string_view data) {
    // substr clamps to the data size; e.g. "12\n3\n65 0 0 5\n66 5 0 6\n" has four line feeds and
    // counts as text data.
    const std::string_view head = data.substr(0, 100);
    return std::count(head.begin(), head.end(), '\n') >= 4;
}

bool parseTextFontData(std::string_view data, std::vector<FontGlyph>& glyphs, int& lineHeight) {
    glyphs.clear();
    std::size_t p = 0;
    int64_t height = 0, count = 0;
    if (!nextInteger(data, p, height) || !nextInteger(data, p, count)) {
        std::printf("error: font.data: brak naglowka\n");
        return false;
    }
    // A record takes at least 8 bytes ("c x y w" and a separator): a larger count cannot be in the file.
    if (height < 0 || height > 32767 || count < 0 || static_cast<uint64_t>(count) > data.size() / 8 + 1) {
        std::printf("error: font.data: bledny naglowek (%lld %lld)\n", static_cast<long long>(height),
                    static_cast<long long>(count));
        return false;
    }
    // The count check above bounds this reservation by the file size: a 100-byte file allows at
    // most 13 records.
    glyphs.reserve(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        int64_t v[4];
        for (int64_t& f : v)
            if (!nextInteger(data, p, f)) {
                std::printf("error: font.data: %lld z %lld znakow\n", static_cast<long long>(i), static_cast<long long>(count));
                // lineHeight is written only after every record passes, so a failed parse leaves
                // it unchanged.
                glyphs.clear();
                return false;
            }
        // Bounds match the target types (uint16_t code, non-negative int16_t fields), so the casts
        // below never wrap.
        if (v[0] < 0 || v[0] > 65535 || v[1] < 0 || v[1] > 32767 || v[2] < 0 || v[2] > 32767 || v[3] < 0 || v[3] > 32767) {
            std::printf("error: font.data: bledny znak %lld (kod %lld)\n", static_cast<long long>(i), static_cast<long long>(v[0]));
            glyphs.clear();
            return false;
        }
        glyphs.push_back({static_cast<uint16_t>(v[0]), static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2]), static_cast<int16_t>(v[3])});
    }
    lineHeight = static_cast<int>(height);
    return true;
}

std::vector<char16_t> parseFontCodeList(std::string_view data) {
    std::vector<char16_t> codes;
    // The first two bytes are skipped; less than that gives no codes.
    if (data.size() < 2) return codes;
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    codes.reserve((data.size() - 2) / 2);
    // Little-endian pairs; an odd trailing byte is dropped, e.g. 7 bytes give 2 codes.
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) codes.push_back(static_cast<char16_t>(b[i] | b[i + 1] << 8));
    return codes;
}

std::vector<FontGlyph> findMarkedGlyphs(const std::vector<char16_t>& codes, int width, int height,
                                        const std::function<uint32_t(int, int)>& pixel) {
    std::vector<FontGlyph> glyphs;
    if (width <= 0 || height <= 0 || codes.empty()) return glyphs;
    // The top-left pixel's value is the marker; row 0 is never scanned for markers.
    const uint32_t marker = pixel(0, 0);
    int previous = 0;
    std::size_t next = 0;
    // Columns are scanned left to right, each top to bottom, and each marker consumes the next
    // code. The glyph spans the columns strictly between the previous marker column and this one:
    // markers at x=0 and x=6 give x=1, width 5. A marker in the same or adjacent column gives w<=0
    // and consumes its code without a glyph. x stops at 32767 so the int16_t cast holds.
    for (int x = 0; x < width && next < codes.size() && x <= 32767; ++x) {
        for (int y = 1; y < height && next < codes.size(); ++y) {
            if (pixel(x, y) != marker) continue;
            const int w = x - previous - 1;
            if (w > 0) glyphs.push_back({codes[next], static_cast<int16_t>(previous + 1), 0, static_cast<int16_t>(w)});
            previous = x;
            ++next;
        }
    }
    return glyphs;
}
