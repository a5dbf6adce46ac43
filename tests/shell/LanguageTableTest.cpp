/*
 * Checks how the language table reads "[section]" headers and "<key>text^" entries from UTF-16
 * little-endian bytes, and also from UTF-8 or big-endian bytes behind their mark. The fixture
 * writes the bytes into a temporary working folder, and then the calls run in a fixed order:
 * setFileName, readFile, loadSection, releaseFile and lookup. Lookups happen after the file is
 * released. When an entry is missing, lookup returns a shared "[section / key]" placeholder and
 * leaves the caller's index untouched.
 */
#include "game/LanguageTable.h"

#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// UTF-16 little-endian bytes, with the byte-order mark unless told otherwise.
std::string utf16(std::u16string_view text, bool mark = true) {
    // Writes the low byte and then the high byte of each unit, after FF FE when a mark is wanted.
    std::string bytes;
    if (mark) bytes += "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The index is the entry's position within its section, counted from 0; -1 means lookup must leave
// it unset.
struct Want {
    const char* key;
    std::u16string text;  // empty: the placeholder is expected
    int index = -1;
};

// "loads" is the result expected from loadSection, which can be false even when entries were read.
struct Case {
    const char* what;
    std::string bytes;
    const char* section;
    bool loads;
    std::vector<Want> want;
};

// The folder is declared before the working-directory guard, so the guard is destroyed first and
// the old directory is back before the folder is deleted.
class LanguageFile : public ::testing::Test {
protected:
    // Writes the bytes as Data/lang.txt and reads them the way the game does.
    RUV::LanguageTable& tableFor(const std::string& bytes) {
        dir.write("Data/lang.txt", bytes);
        // A fresh table for each call, because the looped cases share one fixture.
        table = RUV::LanguageTable();
        table.setFileName("Data/lang.txt");
        table.readFile();
        return table;
    }

    qftest::TempDir dir;
    qftest::ScopedWorkingDir cwd{dir.path()};
    RUV::LanguageTable table;
};

// Widens byte by byte, which is right only for the ASCII names used here.
std::u16string placeholder(const char* section, const char* key) {
    std::string narrow = std::string("[") + section + " / " + key + "]";
    return std::u16string(narrow.begin(), narrow.end());
}

// Loads the case's section from its bytes and checks every wanted entry after the file is let go.
void expectCase(RUV::LanguageTable& t, const Case& c) {
    // Releasing the file before looking anything up shows that the loaded entries no longer depend
    // on the file bytes.
    EXPECT_EQ(t.loadSection(c.section), c.loads);
    t.releaseFile();
    for (const Want& w : c.want) {
        SCOPED_TRACE(w.key);
        // Reset for each entry, so a placeholder that leaves the index alone still matches Want's
        // -1.
        int index = -1;
        const std::u16string& text = t.lookup(c.section, w.key, &index);
        EXPECT_EQ(text, w.text.empty() ? placeholder(c.section, w.key) : w.text);
        EXPECT_EQ(index, w.index);
    }
}

TEST_F(LanguageFile, SectionsAndEntries) {
    const Case cases[] = {
        {"plain section ended by the next one",
         utf16(u"[menu]\r\n<game>Nowa gra^\r\n<exit>Wyjscie^\r\n[help]\r\n<x>y^\r\n[/help]"), "menu", true,
         {{"game", u"Nowa gra", 0}, {"exit", u"Wyjscie", 1}, {"x", u""}}},
        {"section running to the end of the file keeps its entries and fails",
         utf16(u"[menu]<a>A^<b>B^"), "menu", false, {{"a", u"A", 0}, {"b", u"B", 1}}},
        {"first of two equal keys wins",
         utf16(u"[menu]<other>o^<dup>first^<dup>second^[end]"), "menu", true, {{"dup", u"first", 1}}},
        {"text keeps its line breaks",
         utf16(u"[help]<page>line one\r\nline two\nline three^[end]"), "help", true,
         {{"page", u"line one\r\nline two\nline three", 0}}},
        {"closing tags between sections are skipped",
         utf16(u"[/x][menu]<k>v^[/menu]\r\n[loadscr]<loading>Wczytywanie^[/loadscr]"), "loadscr", true,
         {{"loading", u"Wczytywanie", 0}}},
        {"names are case-sensitive", utf16(u"[Menu]<k>v^[end]"), "menu", false, {{"k", u""}}},
        {"characters between entries are ignored",
         utf16(u"[menu] comment ; <k>v^ more text\r\n<l>w^[e]"), "menu", true, {{"k", u"v", 0}, {"l", u"w", 1}}},
        {"a text may hold brackets", utf16(u"[menu]<k>a [b] <c>^[e]"), "menu", true, {{"k", u"a [b] <c>", 0}}},
        {"keys and names compare by low byte", utf16(u"[m\u0165nu]<k\u0165y>v^[e]"), "menu", true,
         {{"key", u"v", 0}}},
        {"header as the very first character without a mark is not found",
         utf16(u"[menu]<k>v^[end]", false), "menu", false, {{"k", u""}}},
        {"without a mark the first character is lost, the rest reads",
         utf16(u"x[menu]<k>v^[end]", false), "menu", true, {{"k", u"v", 0}}},
        {"a file in UTF-8 behind its mark reads too", "\xEF\xBB\xBF[menu]<k>Wczytywanie \xC5\x82" "adnie^[e]", "menu",
         true, {{"k", u"Wczytywanie \u0142adnie", 0}}},
        {"a big-endian file behind its mark reads too",
         std::string("\xFE\xFF\0[\0m\0e\0n\0u\0]\0<\0k\0>\0v\0^\0[", 26), "menu", true, {{"k", u"v", 0}}},
        {"missing section", utf16(u"[menu]<k>v^[end]"), "chapters", false, {{"k", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectCase(tableFor(c.bytes), c);
    }
}

// Damaged files never crash: what can be read is read, the rest becomes placeholders.
TEST_F(LanguageFile, DamagedFiles) {
    // 524288 units, one megabyte as UTF-16, followed by a second entry to show that reading goes
    // on past it.
    std::u16string huge = u"[menu]<big>" + std::u16string(512 * 1024, u'a') + u"^<after>ok^[end]";
    const Case cases[] = {
        {"odd size drops the last byte", utf16(u"[menu]<k>v^[end]") + "\x5B", "menu", true, {{"k", u"v", 0}}},
        {"key never closed", utf16(u"[menu]<k>v^<broken no end"), "menu", false,
         {{"k", u"v", 0}, {"broken no end", u""}}},
        {"text never closed", utf16(u"[menu]<k>v^<open>runs to the end"), "menu", false,
         {{"k", u"v", 0}, {"open", u""}}},
        {"header never closed", utf16(u"[men"), "menu", false, {{"k", u""}}},
        {"only a mark", utf16(u""), "menu", false, {{"k", u""}}},
        {"empty file", "", "menu", false, {{"k", u""}}},
        {"one byte", "\xFF", "menu", false, {{"k", u""}}},
        {"zero unit ends the text", utf16(u"[menu]<k>v^") + std::string("\0\0", 2) + utf16(u"<z>w^[e]", false),
         "menu", false, {{"k", u"v", 0}, {"z", u""}}},
        {"a text of a megabyte", utf16(huge), "menu", true,
         {{"big", std::u16string(512 * 1024, u'a'), 0}, {"after", u"ok", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectCase(tableFor(c.bytes), c);
    }
}

// No file was written, so readFile finds nothing. Stdout is captured to hold back any warning.
TEST_F(LanguageFile, MissingFileFailsEveryLoad) {
    table.setFileName("Data/lang.txt");
    table.readFile();
    qftest::CaptureStdout out;
    EXPECT_FALSE(table.loadSection("menu"));
    EXPECT_EQ(table.lookup("menu", "nofile_key"), u"[menu / nofile_key]");
}

// The warning state is per process and shared across tables, so this key is used by no other test.
// A table that never read a file still returns the same placeholder object.
TEST_F(LanguageFile, MissingTextWarnsOncePerProcess) {
    RUV::LanguageTable& t = tableFor(utf16(u"[menu]<game>Graj^[end]"));
    t.loadSection("menu");
    t.releaseFile();
    qftest::CaptureStdout out;
    const std::u16string& first = t.lookup("menu", "warn_once_key");
    const std::u16string& second = t.lookup("menu", "warn_once_key");
    RUV::LanguageTable other;
    const std::u16string& third = other.lookup("menu", "warn_once_key");
    EXPECT_EQ(first, u"[menu / warn_once_key]");
    EXPECT_EQ(&first, &second);  // the same placeholder object, valid for the process
    EXPECT_EQ(&first, &third);
    EXPECT_EQ(out.text(), "[WARNING] No translation for menu/warn_once_key\n");
    int index = 42;
    t.lookup("menu", "warn_once_key", &index);
    EXPECT_EQ(index, 42);  // a placeholder leaves the index alone
}

// setFileBytes swaps the bytes, but the section that is already loaded is not read again.
TEST_F(LanguageFile, SectionLoadedTwiceIsReadOnce) {
    RUV::LanguageTable& t = tableFor(utf16(u"[menu]<k>first^[end]"));
    ASSERT_TRUE(t.loadSection("menu"));
    t.setFileBytes(utf16(u"[menu]<k>second^[end]"));
    EXPECT_TRUE(t.loadSection("menu"));
    EXPECT_EQ(t.lookup("menu", "k"), u"first");
    // Loaders unload with their own copy of the name, which is never the stored one: the section stays.
    std::string copy = "menu";
    t.unloadSection(copy);
    EXPECT_EQ(t.lookup("menu", "k"), u"first");
}

// After release no bytes remain, so a section that was not loaded yet fails, while loaded ones
// keep their text.
TEST_F(LanguageFile, LoadAfterReleaseFails) {
    RUV::LanguageTable& t = tableFor(utf16(u"[menu]<k>v^[help]<h>x^[end]"));
    ASSERT_TRUE(t.loadSection("menu"));
    t.releaseFile();
    EXPECT_FALSE(t.loadSection("help"));
    EXPECT_EQ(t.lookup("menu", "k"), u"v");
}

// The file on disk differs in case in both the folder and the name, yet it is still found.
TEST_F(LanguageFile, FileNameResolvesWithoutRegardToCase) {
    dir.write("data/LANG.TXT", utf16(u"[menu]<k>v^[end]"));
    table.setFileName("Data/lang.txt");
    table.readFile();
    EXPECT_TRUE(table.loadSection("menu"));
    EXPECT_EQ(table.lookup("menu", "k"), u"v");
}

} // namespace
