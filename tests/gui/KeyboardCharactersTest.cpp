// The on-screen keyboard's characters.txt: sections, rows cut or padded to their key counts, labels,
// hints, encodings and the line limit.
#include "gui/KeyboardCharacters.h"

#include <gtest/gtest.h>

#include "content/KeyboardFolder.h"
#include "content/Utf16Text.h"
#include "support/CaptureStdout.h"

namespace {

// Non-ASCII expectations are written as UTF-8 literals and converted, since the parser's results
// are UTF-16.
std::u16string u16(std::string_view utf8) { return qfcontent::utf16FromUtf8(utf8); }

TEST(KeyboardCharacters, TheDemoFileGivesEveryLanguageItsRowsLabelsAndHints) {
    // Parses the library's default characters text, so these checks follow its contents.
    const KeyboardCharacters c = parseKeyboardCharacters(qfcontent::defaultKeyboardCharacters());
    for (const KeyboardSection& section : c.sections) EXPECT_TRUE(section.present);
    const KeyboardSection& de = c.sections[KeyboardCharacters::German];
    EXPECT_EQ(de.rows[0], u"qwertzuiop");
    EXPECT_EQ(de.rows[2], u"yxcvbnm");
    EXPECT_EQ(de.labels[0], u"Leerzeichen");
    EXPECT_EQ(c.sections[KeyboardCharacters::French].labels[1], u16("entrée"));
    // The symbol pages have no label lines: the line after their third row is the next tag.
    EXPECT_EQ(c.sections[KeyboardCharacters::Special].labels[0], u"");
    EXPECT_EQ(c.sections[KeyboardCharacters::Special2].rows[1], u16("\\|~<>€£¥•"));
    ASSERT_NE(c.hintFor(u'a'), nullptr);
    EXPECT_EQ(c.hintFor(u'a')->variants, u16("àáâäąã"));
    // 'x' has no hint line, so hintFor returns null rather than an empty variant list.
    EXPECT_EQ(c.hintFor(u'x'), nullptr);
}

// One parse case: the file text, the three English rows it must yield, and the console line to
// look for.
struct RowCase {
    const char* name;
    const char* file;
    std::u16string rows[3];
    const char* console;  // a line the reader must print, or "" for none
};

// Row key counts are 10, 9 and 7, as the padded rows show: "qwe" gains seven blanks and "zx" five,
// while a missing row becomes all blanks.
const RowCase kRowCases[] = {
    {"short rows are padded with blanks", "<en>\nqwe\nasdfghjkl\nzx\nspace\nenter\nEN\n",
     {u"qwe       ", u"asdfghjkl", u"zx     "}, "row 1 of <en> has 3 of 10 keys"},
    {"long rows keep their first keys", "<en>\nqwertyuiopXYZ\nasdfghjklXY\nzxcvbnmXY\n",
     {u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"}, ""},
    {"a tag inside a section starts the next one", "<en>\nqwertyuiop\n<pl>\nabcdefghij\n",
     {u"qwertyuiop", u"         ", u"       "}, "<en> has 1 of its 3 letter rows"},
    {"a file that ends early", "<en>\n", {u"          ", u"         ", u"       "}, "<en> has 0 of its 3 letter rows"},
    {"carriage returns are dropped", "<en>\r\nqwertyuiop\r\nasdfghjkl\r\nzxcvbnm\r\n",
     {u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"}, ""},
};

TEST(KeyboardCharacters, RowsAlwaysHoldTheirKeyCounts) {
    for (const RowCase& c : kRowCases) {
        // Names the case in any failure from this loop iteration.
        SCOPED_TRACE(c.name);
        // A capture per case keeps one case's output from matching another's expected line.
        qftest::CaptureStdout out;
        const KeyboardCharacters parsed = parseKeyboardCharacters(c.file);
        const KeyboardSection& en = parsed.sections[KeyboardCharacters::English];
        ASSERT_TRUE(en.present);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(en.rows[std::size_t(row)], c.rows[row]) << "row " << row + 1;
        // An empty console string means the parse must print nothing at all.
        if (*c.console) {
            EXPECT_NE(out.text().find(c.console), std::string::npos) << out.text();
        } else {
            EXPECT_EQ(out.text(), "");
        }
    }
}

TEST(KeyboardCharacters, HintsKeepTenCharactersAndSkipEmptyLines) {
    // The blank line after <hints> is skipped, and "abcdefghijklmn" is cut to ten characters: the
    // letter 'a' plus the nine variants "bcdefghij".
    const KeyboardCharacters c = parseKeyboardCharacters("<hints>\n\nabcdefghijklmn\ne\n");
    ASSERT_EQ(c.hints.size(), 2u);
    EXPECT_EQ(c.hints[0].letter, u'a');
    EXPECT_EQ(c.hints[0].variants, u"bcdefghij");
    // A one-letter line still makes a hint, with no variants.
    EXPECT_EQ(c.hints[1].variants, u"");
}

TEST(KeyboardCharacters, ByteOrderMarksChooseTheEncoding) {
    const std::u16string text = u16("<pl>\nqwertyuiop\nasdfghjkl\nzxcvbnm\nspacja\nenter\nPL\n<hints>\nlł\n");
    // Builds the big-endian form by hand: the FE FF byte order mark, then each unit high byte
    // first; the little-endian form comes from the library.
    std::string big = "\xFE\xFF";
    for (char16_t unit : text) {
        big.push_back(char(unit >> 8));
        big.push_back(char(unit & 0xFF));
    }
    // Both encodings must parse to the same Polish label and hint.
    for (const std::string& bytes : {qfcontent::encodeUtf16Le(text), big}) {
        const KeyboardCharacters c = parseKeyboardCharacters(bytes);
        EXPECT_EQ(c.sections[KeyboardCharacters::Polish].labels[0], u"spacja");
        ASSERT_NE(c.hintFor(u'l'), nullptr);
        EXPECT_EQ(c.hintFor(u'l')->variants, u16("ł"));
    }
}

TEST(KeyboardCharacters, LinesAfterTheSeventyEighthAreIgnored) {
    std::string file;
    for (int i = 0; i < 77; ++i) file += "filler\n";
    file += "<en>\nqwertyuiop\n";
    const KeyboardCharacters c = parseKeyboardCharacters(file);
    EXPECT_TRUE(c.sections[KeyboardCharacters::English].present);
    EXPECT_EQ(c.sections[KeyboardCharacters::English].rows[0], u"          ");
}

TEST(KeyboardCharacters, CaseMappingCoversTheLanguagesLetters) {
    const struct {
        char16_t lower, upper;
    } pairs[] = {{u'a', u'A'}, {u'z', u'Z'}, {0xE9, 0xC9}, {0xF1, 0xD1}, {0x105, 0x104},
                 {0x142, 0x141}, {0x144, 0x143}, {0x17C, 0x17B}, {0x17A, 0x179}, {0x15B, 0x15A}};
    // Each pair must map both ways, and each letter must be left alone when mapped toward the case
    // it already has.
    for (const auto& p : pairs) {
        EXPECT_EQ(keyboardUpper(p.lower), p.upper) << int(p.lower);
        EXPECT_EQ(keyboardLower(p.upper), p.lower) << int(p.upper);
        EXPECT_EQ(keyboardUpper(p.upper), p.upper);
        EXPECT_EQ(keyboardLower(p.lower), p.lower);
    }
    // Characters with no partner in the mapping come back unchanged in both directions.
    for (char16_t unchanged : {u'1', u'#', char16_t(0xDF), char16_t(0xF7), char16_t(0x20AC)}) {
        EXPECT_EQ(keyboardUpper(unchanged), unchanged);
        EXPECT_EQ(keyboardLower(unchanged), unchanged);
    }
}

} // namespace
