/*
 * Drawing tests for BitmapFont and TextBlock that render into a real OpenGL window and check
 * single screen pixels. The fixture writes two fonts into a temporary folder. One is a text-form
 * description of a line height, a record count and then code, x, y and width records over a 14 x
 * 10 picture. The other is a code list, a UTF-16LE byte order mark and characters, whose glyph
 * bounds come from marker pixels in its picture. Each test loads a font, draws between
 * beginCleanFrame and endFrameAndGrab, and compares probed pixels against expected colours within
 * a tolerance.
 */
#include "text/BitmapFont.h"
#include "text/TextBlock.h"
#include "text/TextStyle.h"

#include "content/Image.h"
#include "content/PngWriter.h"
#include "support/CaptureStdout.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Probe colours. Black is what an undrawn pixel reads after a clean frame, and a red glyph drawn
// with a green colour also reads black because the colours multiply.
constexpr qftest::Rgba Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0}, Green{0, 255, 0};
// Packed 0xAARRGGBB pixels for building pictures, with kRed = 0xFFFF0000 showing up as Red on
// screen. kMarker is the colour placed at (0,0) of the code-list picture, and the marker columns
// must use the same colour.
constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kMarker = 0xFFFF00FF;

// A 14 x 10 font picture: 'A' is 6 white columns, 'B' 8 red columns.
std::string textFormPicture() {
    // Columns 0-5 are white and serve both 'A' and the 4-column space. Columns 6-13 are red for
    // 'B'.
    qfcontent::Image picture(14, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x) picture.set(x, y, x < 6 ? kWhite : kRed);
    return qfcontent::encodePng(picture);
}

// A 12 x 10 picture with markers: 'A' in columns 1-5 (white), 'B' in 7-10 (green), markers at 0,0 and
// in columns 6 and 11.
std::string codeListPicture() {
    // The opaque black background keeps everything except the glyph columns and the markers from
    // counting as content.
    qfcontent::Image picture(12, 10, 0xFF000000);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // Column 0 and columns 6 and 11 stay free for the corner marker and the two
            // separators.
            if (x >= 1 && x <= 5) picture.set(x, y, kWhite);
            if (x >= 7 && x <= 10) picture.set(x, y, kGreen);
        }
    // The marker at (0,0) comes before the first glyph, so 'A' starts at x 1 rather than 0.
    picture.set(0, 0, kMarker);
    // A marker in column 6 ends 'A' after 5 columns (1-5), and 'B' starts at 7. The marker row
    // does not matter.
    picture.set(6, 5, kMarker);
    picture.set(11, 3, kMarker);
    return qfcontent::encodePng(picture);
}

// Fixture whose SetUp opens the renderer before any file is written, so a missing display fails
// every test at once.
class FontDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT inside SetUp aborts the test body when no window can be created.
        ASSERT_TRUE(qftest::startRender()) << "no OpenGL window (run under Xvfb)";
        dir.write("font/font.png", textFormPicture());
        // The space takes the first 4 white columns, so a drawn space would show.
        dir.write("font/font.data", "10 3\n32 0 0 4\n65 0 0 6\n66 6 0 8\n\n");
        dir.write("list/font.png", codeListPicture());
        // The explicit length 6 keeps the NUL bytes, so the data is the UTF-16LE mark followed by
        // 'A' and 'B'.
        dir.write("list/font.data", std::string("\xFF\xFE" "A\0B\0", 6));
    }
    // Joins a relative name onto the temporary folder so the loader gets an absolute-style path.
    std::string path(const std::string& rel) const { return dir.str() + "/" + rel; }
    qftest::TempDir dir;
};

// Widths: "ABA" is 6 + 8 + 6 = 20. With spacing 2 the spacing is added once per glyph, including
// the last: 20 + 3 * 2 = 26.
TEST_F(FontDraw, TextLineWidthAndPixels) {
    BitmapFont font;
    ASSERT_TRUE(font.load(path("font/font.png"), path("font/font.data")));
    EXPECT_EQ(font.lineHeight(), 10);
    EXPECT_EQ(font.measure(std::u16string_view(u"ABA"), 0), 20);
    EXPECT_EQ(font.measure(std::u16string_view(u"ABA"), 2), 26);

    qftest::beginCleanFrame();
    // Drawn at (100,100): the first A covers x 100-105, B covers 106-113 and the second A covers
    // 114-119, rows 100-109. The trailing 0, 0, -1, -1 is used by every call here that wants no
    // clip.
    font.drawText(std::u16string_view(u"ABA"), 100, 100, -1, 0, 0, 255, 0xFFFFFFFF, 1, 0, 0, -1, -1);
    // The sixth argument adds 5 pixels between lines, so the second line starts at 200 + 10 + 5 =
    // 215. The white A is tinted green, and the red B turns black.
    font.drawText(std::string_view("A\nB"), 100, 200, -1, 0, 5, 255, 0xFF00FF00, 1, 0, 0, -1, -1);
    const auto screen = qftest::endFrameAndGrab();
    struct Probe {
        int x, y;
        qftest::Rgba want;
    } const probes[] = {
        {100, 100, White}, {105, 109, White}, {106, 100, Red}, {113, 105, Red}, {114, 100, White}, {119, 109, White},
        {120, 105, Black}, {99, 105, Black}, {110, 110, Black},
        // 8-bit text, green colour, second line 10 + 5 lower.
        {102, 205, Green}, {102, 217, Black}, {108, 217, Black}, {102, 220, Black}, {100, 216, {0, 0, 0}},
    };
    // Each probe is checked separately so that a failure prints the actual colour at that point.
    for (const auto& p : probes) {
        const qftest::Rgba got = qftest::pixel(screen, p.x, p.y);
        EXPECT_TRUE(qftest::near(screen, p.x, p.y, p.want, 4)) << p.x << "," << p.y << ": " << got.r << " " << got.g << " " << got.b;
    }
    // The red glyph under a green colour multiplies to black; the line below starts at y 215.
    EXPECT_TRUE(qftest::near(screen, 101, 215, Black, 4));
}

// "AB" at x 300 puts A at 300-305 and B at 306-313. The clip's left edge at 309 removes all of A
// and the first three columns of B. The clip height of 305 stops the drawing below row 305.
TEST_F(FontDraw, ClippingCutsGlyphsAndShiftsTheTexture) {
    BitmapFont font;
    ASSERT_TRUE(font.load(path("font/font.png"), path("font/font.data")));
    qftest::beginCleanFrame();
    // The clip starts inside the second glyph: the first is cut away, the second keeps its right part.
    font.drawText(std::u16string_view(u"AB"), 300, 300, -1, 0, 0, 255, 0xFFFFFFFF, 1, 309, 0, 100, 305);
    const auto screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(screen, 302, 302, Black));
    EXPECT_TRUE(qftest::near(screen, 308, 302, Black));
    EXPECT_TRUE(qftest::near(screen, 309, 302, Red));
    EXPECT_TRUE(qftest::near(screen, 313, 304, Red));
    EXPECT_TRUE(qftest::near(screen, 313, 306, Black));  // below the clip
}

// The code-list font takes its x and width from the gaps between marker columns, not from a
// description.
TEST_F(FontDraw, CodeListFontFindsGlyphsByMarkers) {
    BitmapFont font;
    ASSERT_TRUE(font.load(path("list/font.png"), path("list/font.data")));
    EXPECT_EQ(font.lineHeight(), 10);
    ASSERT_NE(font.glyph(u'A'), nullptr);
    EXPECT_EQ(font.glyph(u'A')->x, 1);
    EXPECT_EQ(font.glyph(u'A')->width, 5);
    ASSERT_NE(font.glyph(u'B'), nullptr);
    EXPECT_EQ(font.glyph(u'B')->x, 7);
    EXPECT_EQ(font.glyph(u'B')->width, 4);

    qftest::beginCleanFrame();
    // With spacing 1, B (green, width 4) fills 50-53 and column 54 is the gap. A (white, width 5)
    // fills 55-59, followed by another spacing column at 60.
    font.drawText(std::u16string_view(u"BA"), 50, 50, -1, 1, 0, 255, 0xFFFFFFFF, 1, 0, 0, -1, -1);
    const auto screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(screen, 50, 52, Green));
    EXPECT_TRUE(qftest::near(screen, 53, 52, Green));
    EXPECT_TRUE(qftest::near(screen, 54, 52, Black));  // one pixel of spacing
    EXPECT_TRUE(qftest::near(screen, 55, 52, White));
    EXPECT_TRUE(qftest::near(screen, 59, 52, White));
    EXPECT_TRUE(qftest::near(screen, 60, 52, Black));
}

// Each damaged description is loaded against the valid 14 x 10 picture. Load failure and glyph
// loss are checked separately, because some damage still loads with fewer glyphs.
TEST_F(FontDraw, DamagedDescriptionsLoadNothingOrDropGlyphs) {
    struct Case {
        const char* name;
        std::string data;
        bool ok;
        std::size_t glyphs;
    } const cases[] = {
        {"short of records", "10 3\n65 0 0 6\n66 6 0 8\n\n\n", false, 0},
        {"empty file", "", false, 0},
        {"truncated code list", "\xFF", true, 0},
        {"glyph outside the picture", "10 2\n65 0 0 6\n66 100 0 8\n\n\n", true, 1},
        {"glyph taller than the picture", "11 1\n65 0 0 6\n\n\n\n", true, 0},
    };
    for (const auto& c : cases) {
        dir.write("bad/font.data", c.data);
        BitmapFont font;
        bool ok;
        {
            // Swallows the loader's diagnostics for the duration of the load only.
            qftest::CaptureStdout quiet;
            ok = font.load(path("font/font.png"), path("bad/font.data"));
        }
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(font.glyphs().size(), c.glyphs) << c.name;
        // Drawing is exercised even after a failed or empty load, so text with unknown or absent
        // glyphs must be handled.
        font.drawText(std::u16string_view(u"AB"), 0, 0, -1, 0, 0, 255, 0xFFFFFFFF, 1, 0, 0, -1, -1);
    }
    BitmapFont missing;
    // A missing description fails the load, and so does a missing picture.
    EXPECT_FALSE(missing.load(path("font/font.png"), path("nothing/font.data")));
    EXPECT_FALSE(missing.load(path("nothing/font.png"), path("font/font.data")));
    // A font that never loaded measures every text as 0.
    EXPECT_EQ(missing.measure(std::u16string_view(u"AB"), 0), 0);
}

// The style supplies both the font and the green tint, and TextBlock places the text inside its
// box according to its alignment.
TEST_F(FontDraw, TextBlockAlignsAndTintsByItsStyle) {
    auto font = std::make_shared<BitmapFont>();
    ASSERT_TRUE(font->load(path("font/font.png"), path("font/font.data")));
    TextStyleSet styles;
    styles.add({.name = "label", .colour = TextStyle::readColour("00ff00"), .font = font});

    struct Case {
        int h, v;
        // The trailing spaces of "AA  " are dropped, so the text is 12 wide. Centre: 400 + (100 -
        // 12) / 2 = 444 and 400 + (40 - 10) / 2 = 415. Right/bottom: 400 + 100 - 12 = 488 and 400
        // + 40 - 10 = 430.
        int x, y;  // where "AA" (12 x 10) starts in the box (400, 400, 100, 40)
    } const cases[] = {
        {TextBlock::Left, TextBlock::Top, 400, 400},
        {TextBlock::Center, TextBlock::Middle, 444, 415},
        {TextBlock::Right, TextBlock::Bottom, 488, 430},
    };
    for (const auto& c : cases) {
        TextBlock block;
        block.setStyles(&styles);
        block.setStyle("label");
        block.setBox(400, 400, 100, 40);
        block.setAlign(c.h, c.v);
        block.setText(u"AA  ");
        qftest::beginCleanFrame();
        block.draw(0, 0, -1, -1);
        const auto screen = qftest::endFrameAndGrab();
        EXPECT_TRUE(qftest::near(screen, c.x, c.y, Green)) << c.h << "/" << c.v;
        EXPECT_TRUE(qftest::near(screen, c.x + 11, c.y + 9, Green)) << c.h << "/" << c.v;
        EXPECT_TRUE(qftest::near(screen, c.x - 1, c.y, Black)) << c.h << "/" << c.v;
        EXPECT_TRUE(qftest::near(screen, c.x + 12, c.y, Black)) << c.h << "/" << c.v;
    }

    // Wrapped lines that do not fit the box height are not drawn.
    TextBlock wrapped;
    wrapped.setStyles(&styles);
    wrapped.setStyle("label");
    wrapped.setWrap(true);
    // The box is 13 wide, which fits one "AA" (12) per line. It is 25 high, so lines at rows
    // 600-609 and 610-619 fit, while the third line, ending at 629, does not.
    wrapped.setBox(600, 600, 13, 25);
    wrapped.setText(u"AA<br>AA<br>AA");
    // All three lines are still laid out. Only drawing skips the line that overflows.
    EXPECT_EQ(wrapped.lines().size(), 3u);
    qftest::beginCleanFrame();
    wrapped.draw(0, 0, -1, -1);
    const auto screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(screen, 601, 601, Green));
    EXPECT_TRUE(qftest::near(screen, 601, 611, Green));
    EXPECT_TRUE(qftest::near(screen, 601, 621, Black));

    // A closing "<br>" adds an empty last line, which middle alignment centres with the rest.
    TextBlock closed;
    closed.setStyles(&styles);
    closed.setStyle("label");
    closed.setWrap(true);
    closed.setAlign(TextBlock::Left, TextBlock::Middle);
    // "AA" and an empty line make 20 rows. Centred in 40, they start at 600 + (40 - 20) / 2 = 610,
    // so row 609 stays black.
    closed.setBox(800, 600, 30, 40);
    closed.setText(u"AA<br>");
    qftest::beginCleanFrame();
    closed.draw(0, 0, -1, -1);
    const auto centred = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(centred, 801, 609, Black));
    EXPECT_TRUE(qftest::near(centred, 801, 610, Green));
    EXPECT_TRUE(qftest::near(centred, 801, 619, Green));
    EXPECT_TRUE(qftest::near(centred, 801, 621, Black));

    // Justified: a line broken inside its paragraph spreads its words over the whole box width; the last
    // line does not.
    TextBlock justified;
    justified.setStyles(&styles);
    justified.setStyle("label");
    justified.setWrap(true);
    justified.setAlign(TextBlock::Justify, TextBlock::Top);
    // In a 24-wide box, "A A " (6 + 4 + 6 + 4) leaves no room for "AB" (14), so the text breaks
    // into "A A " and "AB".
    justified.setBox(700, 600, 24, 40);
    justified.setText(u"A A AB");
    EXPECT_EQ(justified.lines(), (std::vector<std::u16string>{u"A A ", u"AB"}));
    qftest::beginCleanFrame();
    justified.draw(0, 0, -1, -1);
    const auto spread = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(spread, 705, 602, Green));
    EXPECT_TRUE(qftest::near(spread, 707, 602, Black));   // spaces are not drawn, only counted
    // The words A and A take 12 of the 24 pixels. The 8 pixels left over after the 4-pixel space
    // widen the single gap to 12, so the second A spans 718-723.
    EXPECT_TRUE(qftest::near(spread, 717, 602, Black));   // 8 free pixels went into the one gap
    EXPECT_TRUE(qftest::near(spread, 718, 602, Green));
    EXPECT_TRUE(qftest::near(spread, 723, 602, Green));   // the last word ends at the right edge
    EXPECT_TRUE(qftest::near(spread, 724, 602, Black));
    EXPECT_TRUE(qftest::near(spread, 700, 612, Green));   // the last line starts at the left edge
    EXPECT_TRUE(qftest::near(spread, 706, 612, Black));   // red B under a green colour

    TextBlock hidden;
    hidden.setStyles(&styles);
    hidden.setStyle("label");
    hidden.setVisible(false);
    hidden.setText(u"AA");
    TextBlock unstyled;
    // This block never gets a style set, so no font can be found for "none".
    unstyled.setStyle("none");
    unstyled.setText(u"AA");
    qftest::beginCleanFrame();
    hidden.draw(0, 0, -1, -1);
    unstyled.draw(0, 0, -1, -1);
    const auto empty = qftest::endFrameAndGrab();
    // Neither the hidden block nor the unstyled block may put anything on screen, so the corner
    // must stay black.
    EXPECT_TRUE(qftest::near(empty, 1, 1, Black));
}

} // namespace
