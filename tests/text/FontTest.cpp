/*
 * Tests that need no window: parsing text-form and code-list font data, finding glyph columns from
 * marker pixels, BitmapFont's glyph index and text measurement, TextStyle colour strings, style
 * lookup through a parent set, and TextBlock word wrapping. Parsers are fed strings directly, and
 * BitmapFont is filled through setGlyphs instead of files.
 */
#include "text/BitmapFont.h"
#include "text/TextBlock.h"
#include "text/TextStyle.h"

#include "support/CaptureStdout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each case either parses fully or is rejected. Height and glyph count are only compared for
// accepted cases.
TEST(FontData, TextFormRecords) {
    struct Case {
        const char* name;
        std::string data;
        bool ok;
        int lineHeight;
        std::size_t glyphs;
    } const cases[] = {
        {"three records", "20 3\n65 0 0 8\n66 8 0 9\n67 17 0 10\n", true, 20, 3},
        {"header says 3, file holds 2", "20 3\n65 0 0 8\n66 8 0 9\n\n\n", false, 0, 0},
        {"more records than stated: stop at the count", "20 1\n65 0 0 8\n66 8 0 9\n\n", true, 20, 1},
        {"code above 65535", "20 1\n70000 0 0 8\n\n\n", false, 0, 0},
        {"negative code", "20 1\n-1 0 0 8\n\n\n", false, 0, 0},
        {"negative width", "20 1\n65 0 0 -8\n\n\n", false, 0, 0},
        {"huge count", "20 2000000000\n65 0 0 8\n\n\n", false, 0, 0},
        {"no header", "\n\n\n\n", false, 0, 0},
        {"letters instead of numbers", "20 1\nA B C D\n\n\n", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<FontGlyph> glyphs;
        int height = 0;
        bool ok;
        {
            // Keeps parser error messages out of the test log.
            qftest::CaptureStdout quiet;
            ok = parseTextFontData(c.data, glyphs, height);
        }
        EXPECT_EQ(ok, c.ok) << c.name;
        // A failed parse leaves its outputs unchecked.
        if (!c.ok) continue;
        EXPECT_EQ(height, c.lineHeight) << c.name;
        EXPECT_EQ(glyphs.size(), c.glyphs) << c.name;
    }
}

// Text form needs four line feeds within the first 100 bytes. Three are not enough, and feeds that
// start at byte 100 do not count.
TEST(FontData, FormIsChosenByLineFeedsInTheFirst100Bytes) {
    EXPECT_TRUE(isTextFontData("1\n2\n3\n4\n"));
    EXPECT_FALSE(isTextFontData("1\n2\n3\n"));
    EXPECT_FALSE(isTextFontData(std::string(100, ' ') + "\n\n\n\n"));
    EXPECT_FALSE(isTextFontData(""));
}

TEST(FontData, CodeListFindsGlyphsByMarkerColumns) {
    // The characters A, B, C with markers at columns 9, 20 and 33.
    const std::string data = std::string("\xFF\xFE" "A\0B\0C\0", 8);
    const std::vector<char16_t> codes = parseFontCodeList(data);
    ASSERT_EQ(codes, (std::vector<char16_t>{u'A', u'B', u'C'}));
    const int width = 40, height = 12;
    const uint32_t marker = 0xFFFF00FF;
    // Pixel (0,0) carries the marker colour. Markers sit in row 5 to show that any row of a column
    // marks it.
    const auto pixel = [&](int x, int y) -> uint32_t {
        if (x == 0 && y == 0) return marker;
        if ((x == 9 || x == 20 || x == 33) && y == 5) return marker;
        return 0xFF000000;
    };
    const std::vector<FontGlyph> glyphs = findMarkedGlyphs(codes, width, height, pixel);
    ASSERT_EQ(glyphs.size(), 3u);
    // Each glyph starts one past the previous marker and ends before the next. A spans 1-8 before
    // the marker at 9, B spans 10-19, and C spans 21-32.
    const int wantX[] = {1, 10, 21}, wantW[] = {8, 10, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(glyphs[i].code, u'A' + i);
        EXPECT_EQ(glyphs[i].x, wantX[i]);
        EXPECT_EQ(glyphs[i].width, wantW[i]);
        EXPECT_EQ(glyphs[i].y, 0);
    }
    // Fewer markers than characters: the rest get no glyph; odd trailing bytes are ignored.
    EXPECT_EQ(findMarkedGlyphs({u'A', u'B', u'C', u'D'}, width, height, pixel).size(), 3u);
    // Five bytes hold the mark, one full unit and a lone byte. The lone byte is dropped, leaving
    // only 'A'.
    EXPECT_EQ(parseFontCodeList(std::string("\xFF\xFE" "A\0B", 5)).size(), 1u);
    // Without a byte order mark the data yields no codes.
    EXPECT_TRUE(parseFontCodeList("x").empty());
}

TEST(BitmapFont, IndexSortsAndLooksUpInConstantTime) {
    BitmapFont font;
    // Unsorted records with 'a' given twice: the index keeps three entries, and the first 'a'
    // record (x 0) wins over the later one (x 99).
    font.setGlyphs({{u'c', 20, 0, 6}, {u'a', 0, 0, 4}, {u'b', 10, 0, 5}, {u'a', 99, 0, 9}}, 16);
    ASSERT_EQ(font.glyphs().size(), 3u);
    EXPECT_EQ(font.glyph(u'a')->x, 0);  // the first record of a repeated code wins
    EXPECT_EQ(font.glyph(u'b')->width, 5);
    EXPECT_EQ(font.glyph(u'z'), nullptr);
    EXPECT_EQ(font.glyph(0), nullptr);
    EXPECT_EQ(font.glyph(0xFFFF), nullptr);
    // A code just past the UTF-16 range gets null rather than an entry.
    EXPECT_EQ(font.glyph(0x10000), nullptr);
    EXPECT_EQ(font.lineHeight(), 16);
}

TEST(BitmapFont, MeasureTakesTheWidestLine) {
    BitmapFont font;
    font.setGlyphs({{u'a', 0, 0, 4}, {u'b', 10, 0, 5}, {u' ', 20, 0, 3}}, 16);
    // A scale of 4096 is 1x: 8192 doubles widths and 6144 is 1.5x, so 'a' becomes 6. Spacing is
    // added per glyph: "a b" with spacing 2 is 4 + 3 + 5 + 3 * 2 = 18.
    struct Case {
        std::u16string text;
        int spacing, scale, want;
    } const cases[] = {
        {u"ab", 0, 4096, 9},
        {u"ab", 1, 4096, 11},
        {u"ab", 0, 8192, 18},
        {u"aaa\nb", 0, 4096, 12},
        {u"b\naaa", 0, 4096, 12},
        {u"a?b", 0, 4096, 9},  // no glyph, no room
        {u"", 0, 4096, 0},
        {u"a b", 2, 4096, 18},
        {u"a", 0, 6144, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(font.measure(c.text, c.spacing, c.scale), c.want);
    // The 8-bit overload also splits on line feeds and returns the widest line, "ab" at 9.
    EXPECT_EQ(font.measure(std::string_view("ab\nb"), 0), 9);
    // 8-bit text uses byte values as codes.
    BitmapFont latin;
    latin.setGlyphs({{0xE9, 0, 0, 7}}, 10);
    // Each byte 0xE9 is looked up as code 0xE9, giving 2 * 7 = 14.
    EXPECT_EQ(latin.measure(std::string_view("\xE9\xE9"), 0), 14);
}

TEST(TextStyle, ColourStrings) {
    // Six hex digits get an opaque alpha, and eight digits take alpha from the first pair.
    EXPECT_EQ(TextStyle::readColour("ff0000"), 0xFFFF0000u);
    EXPECT_EQ(TextStyle::readColour("80ff0000"), 0x80FF0000u);
    EXPECT_EQ(TextStyle::readColour("00ff00"), 0xFF00FF00u);
    EXPECT_EQ(TextStyle{}.colour, 0xFFFFFFFFu);

    TextStyleSet global;
    // The screen set holds the global set as its parent, so lookups fall back to it.
    TextStyleSet screen(&global);
    global.add({.name = "title", .colour = 1});
    screen.add({.name = "body", .colour = 2});
    global.add({.name = "body", .colour = 3});
    ASSERT_NE(screen.find("title"), nullptr);
    EXPECT_EQ(screen.find("title")->colour, 1u);
    EXPECT_EQ(screen.find("body")->colour, 2u);  // the screen's own style first
    EXPECT_EQ(screen.find("none"), nullptr);
    global.add({.name = "title", .colour = 9});  // same name replaces
    EXPECT_EQ(global.size(), 2u);
    // The parent is consulted at lookup time, so the replacement made in the global set is seen
    // through the screen set.
    EXPECT_EQ(screen.find("title")->colour, 9u);
}

// Every glyph 10 pixels wide, space 5.
std::shared_ptr<BitmapFont> fixedFont() {
    auto font = std::make_shared<BitmapFont>();
    std::vector<FontGlyph> glyphs;
    for (char16_t c = u'a'; c <= u'z'; ++c) glyphs.push_back({c, 0, 0, 10});
    glyphs.push_back({u' ', 0, 0, 5});
    font->setGlyphs(glyphs, 20);
    return font;
}

// Wrapping is checked through lines() only, with no rendering. Line breaks keep their trailing
// space, except at the very end of the text.
TEST(TextBlock, WrapsWordsBreaksAndKeepsVisibleSpaces) {
    TextStyleSet styles;
    styles.add({.name = "plain", .font = fixedFont()});
    struct Case {
        const char* name;
        std::u16string text;
        int width;
        std::vector<std::u16string> want;
    } const cases[] = {
        {"fits on one line", u"ab cd", 100, {u"ab cd"}},
        {"wraps at the box width", u"aaa bbb ccc", 75, {u"aaa bbb ", u"ccc"}},
        {"a short line still breaks at <br>", u"ab<br>cd", 200, {u"ab", u"cd"}},
        {"<br> after a space", u"ab <br>cd", 200, {u"ab ", u"cd"}},
        {"<space> survives at a line start", u"aaaaaaa <space>bb", 70, {u"aaaaaaa ", u" bb"}},
        {"a word wider than the box closes its line", u"ab aaaaaaaaaaaa cd", 50, {u"ab aaaaaaaaaaaa ", u"cd"}},
        {"a line feed is laid out as a line feed and kept as a space", u"ab\ncd", 200, {u"ab cd"}},
        {"a line feed does not end a word", u"aa bb\ncc", 45, {u"aa ", u"bb cc"}},
        {"trailing spaces are removed", u"ab   ", 200, {u"ab"}},
        {"an empty text is one empty line", u"", 200, {u""}},
        {"<br> at the end leaves an empty last line", u"ab<br>", 200, {u"ab", u""}},
    };
    for (const auto& c : cases) {
        TextBlock block;
        block.setStyles(&styles);
        block.setStyle("plain");
        block.setWrap(true);
        block.setBox(0, 0, c.width, 400);
        block.setText(c.text);
        EXPECT_EQ(block.lines(), c.want) << c.name;
    }
    TextBlock label;
    // Even without styles, setText drops trailing spaces from the stored text.
    label.setText(u"text   ");
    EXPECT_EQ(label.text(), u"text");
}

} // namespace
