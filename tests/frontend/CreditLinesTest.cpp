// The [credits] block of the language file.
#include <gtest/gtest.h>

#include "app/CreditLines.h"
#include "content/Utf16Text.h"
#include "support/CaptureStdout.h"
#include "text/TextReader.h"

namespace {

// Encodes the UTF-8 text as UTF-16 little-endian bytes and reads them from memory, so each case
// goes through the same reader path a language file on disk would.
std::vector<std::u16string> read(const std::string& utf8) {
    TextReader reader;
    reader.openMemory(qfcontent::encodeUtf16Le(qfcontent::utf16FromUtf8(utf8)));
    return RUV::ReadCreditLines(reader);
}

// Puts a [menu] block before [credits] and a space before the count, and numbers the keys 1 to 12,
// so keys with two digits are read as well.
std::string twelveEntries() {
    std::string text = "[menu]\n<a>b^\n[credits]\n<count> 12^\n";
    for (int i = 1; i <= 12; ++i) text += "<" + std::to_string(i) + ">line " + std::to_string(i) + "^\n";
    return text;
}

TEST(CreditLines, Blocks) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::u16string> want;
    };
    // Taken together: only the digits of the count are used (x1y counts 1), a minus sign gives no
    // lines, and an entry with no closing caret is dropped.
    const Case cases[] = {
        {"two lines, one spanning two rows", "[credits]\n<n>2^\n<1>Made by\nus^<2>Thanks^", {u"Made by\nus", u"Thanks"}},
        {"carriage returns are dropped", "[credits]\r\n<n>1^\r\n<1>a\r\nb^", {u"a\nb"}},
        {"no [credits] line", "[menu]\n<n>2^<1>a^<2>b^", {}},
        {"a negative count", "[credits]\n<n> -2^<1>a^<2>b^", {}},
        {"digits among other characters", "[credits]\n<n>x1y^<1>a^<2>b^", {u"a"}},
        {"cut short: only finished lines", "[credits]\n<n>3^<1>a^<2>b", {u"a"}},
        {"no count at all", "[credits]\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.want) << c.name;
}

TEST(CreditLines, TwelveEntriesEachEndingAtItsCaret) {
    std::vector<std::u16string> lines = read(twelveEntries());
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], u"line 1");
    EXPECT_EQ(lines[11], u"line 12");
}

// All forty entries use the empty key <>, so the key's text plays no part in the limit; stdout is
// captured before the read so the warning is caught.
TEST(CreditLines, MoreThanThirtyKeepsThirtyWithOneConsoleLine) {
    std::string text = "[credits]\n<n>40^";
    for (int i = 0; i < 40; ++i) text += "<>x^";
    qftest::CaptureStdout out;
    EXPECT_EQ(read(text).size(), 30u);
    EXPECT_EQ(out.text(), "[credits] states 40 lines; only the first 30 are shown\n");
}

} // namespace
