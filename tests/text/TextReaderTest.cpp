/*
 * Tests for TextReader and decodeText. Files or memory buffers are decoded according to their byte
 * order mark (UTF-8, UTF-16 and UTF-32 in both byte orders), then read as lines or single UTF-16
 * units. Damaged input is checked to decode to U+FFFD. Helpers serialise strings into the byte
 * orders under test, and files are written to a temporary folder.
 */
#include "text/TextReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Aż😀\n" written in every encoding the reader recognises.
const std::u16string kText = u"A\u017C\U0001F600\nx";

// Splits each UTF-16 unit, surrogates included, into two bytes, high byte first when big is set.
std::string utf16(const std::u16string& s, bool big) {
    std::string out;
    for (char16_t c : s) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

// Writes each code point as four bytes, shifting 24, 16, 8, 0 for big-endian and 0, 8, 16, 24
// otherwise.
std::string utf32(const std::u32string& s, bool big) {
    std::string out;
    for (char32_t c : s)
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(c >> (big ? 24 - 8 * k : 8 * k)));
    return out;
}

TEST(TextReader, DecodesEveryByteOrderMark) {
    // The same text as UTF-32. The emoji is one code point here and a surrogate pair in kText.
    const std::u32string text32 = U"A\u017C\U0001F600\nx";
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        bool mark;
    } const cases[] = {
        {"utf-8 without mark", "A\xC5\xBC\xF0\x9F\x98\x80\nx", TextEncoding::Utf8, false},
        {"utf-8 with mark", "\xEF\xBB\xBF" "A\xC5\xBC\xF0\x9F\x98\x80\nx", TextEncoding::Utf8, true},
        {"utf-16 le", "\xFF\xFE" + utf16(kText, false), TextEncoding::Utf16LE, true},
        {"utf-16 be", "\xFE\xFF" + utf16(kText, true), TextEncoding::Utf16BE, true},
        {"utf-32 le", std::string("\xFF\xFE\0\0", 4) + utf32(text32, false), TextEncoding::Utf32LE, true},
        {"utf-32 be", std::string("\0\0\xFE\xFF", 4) + utf32(text32, true), TextEncoding::Utf32BE, true},
    };
    qftest::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write(std::string(c.name) + ".txt", c.bytes);
        TextReader reader;
        ASSERT_TRUE(reader.open(path)) << c.name;
        EXPECT_EQ(reader.encoding(), c.encoding) << c.name;
        EXPECT_EQ(reader.hadByteOrderMark(), c.mark) << c.name;
        EXPECT_EQ(reader.text(), kText) << c.name;
        std::u16string line;
        ASSERT_TRUE(reader.readLine(line));
        // readLine drops the line feed. The final "x" has none and is still returned before
        // readLine reports the end.
        EXPECT_EQ(line, u"A\u017C\U0001F600") << c.name;
        ASSERT_TRUE(reader.readLine(line));
        EXPECT_EQ(line, u"x");
        EXPECT_FALSE(reader.readLine(line));
    }
}

TEST(TextReader, LinesDropCarriageReturnsAndUnitsComeOneByOne) {
    TextReader reader;
    // Carriage returns are removed. "\r\n\r\n" gives an empty line between "ab" and "c", and the
    // final lone "\r" adds no extra line.
    reader.openMemory("\xFF\xFE" + utf16(u"ab\r\n\r\nc\r", false));
    std::u16string line;
    std::vector<std::u16string> lines;
    while (reader.readLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"ab", u"", u"c"}));

    // Opening a new buffer replaces the previous one along with its read position.
    reader.openMemory("xy");
    char16_t c = 0;
    ASSERT_TRUE(reader.get(c));
    EXPECT_EQ(c, u'x');
    ASSERT_TRUE(reader.get(c));
    EXPECT_EQ(c, u'y');
    // After the last unit, get fails and atEnd reports true.
    EXPECT_FALSE(reader.get(c));
    EXPECT_TRUE(reader.atEnd());
}

// Each damaged sequence decodes to exactly one U+FFFD, and the bytes that follow are decoded
// normally.
TEST(TextReader, DamagedTextBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string want;
    } const cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence at the end", "a\xE2\x82", u"a\uFFFD"},
        {"truncated sequence before ascii", "\xE2(z", u"\uFFFD(z"},
        {"overlong encoding", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"odd utf-16 byte", std::string("\xFF\xFE" "a\0b", 5), u"a\uFFFD"},
        {"utf-32 beyond unicode", std::string("\xFF\xFE\0\0\0\0\x11\0", 8), u"\uFFFD"},
        {"short utf-32 tail", std::string("\xFF\xFE\0\0" "a\0\0\0" "b", 9), u"a\uFFFD"},
        {"mark only", "\xFF\xFE", u""},
        {"empty", "", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeText(c.bytes).units, c.want) << c.name;
}

TEST(TextReader, MissingFileAndCaseInsensitiveNames) {
    qftest::TempDir dir;
    dir.write("Data/Lang.TXT", "\xFF\xFE" + utf16(u"[menu]", false));
    // Relative paths below resolve against the temporary folder while this object lives.
    qftest::ScopedWorkingDir cwd(dir.path());
    TextReader reader;
    EXPECT_FALSE(reader.open("Data/missing.txt"));
    EXPECT_FALSE(reader.isOpen());
    // The file was written as "Data/Lang.TXT", so opening it needs a name match that ignores
    // letter case.
    ASSERT_TRUE(reader.open("data/lang.txt"));
    EXPECT_EQ(reader.text(), u"[menu]");
    // Keeps the low byte of each unit, which turns ASCII text back into the same bytes.
    EXPECT_EQ(narrowLowBytes(reader.text()), "[menu]");
}

} // namespace
