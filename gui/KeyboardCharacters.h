#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The per-language letters and labels of the on-screen keyboard, read from its `characters.txt`.
struct KeyboardSection {
    static constexpr int kRowLengths[3] = {10, 9, 7};

    bool present = false;
    // Always exactly 10, 9 and 7 characters: missing keys are blanks, so a short row never leaves a key
    // without a character.
    std::array<std::u16string, 3> rows{std::u16string(10, u' '), std::u16string(9, u' '), std::u16string(7, u' ')};
    // The space bar, enter and symbol-page texts of a language (empty for the two symbol sections).
    std::array<std::u16string, 3> labels{};
};

// Variants offered while a letter key is held.
struct KeyboardHint {
    char16_t letter = 0;
    std::u16string variants;  // at most 9
};

struct KeyboardCharacters {
    // Section numbers in file order of their tags.
    enum Section { English, Spanish, French, Italian, German, Polish, Special, Special2, SectionCount };
    static constexpr int kMaxLines = 78;
    static constexpr int kMaxHintLength = 10;  // the letter and its variants

    std::array<KeyboardSection, SectionCount> sections{};
    std::vector<KeyboardHint> hints;

    // The hint row of a letter, or none.
    const KeyboardHint* hintFor(char16_t letter) const;
};

// Upper and lower case of the letters the keyboard's languages use (Latin-1 and Latin Extended-A);
// other characters are returned unchanged.
char16_t keyboardUpper(char16_t c);
char16_t keyboardLower(char16_t c);

// "<en>" ... "<special2>" -> its section number; -1 for any other line.
int keyboardSectionOfTag(std::u16string_view line);

// Reads the file's bytes (encoding told by its byte-order mark, UTF-8 without one). Short rows are
// padded with blanks and reported with one console line each; lines after the 78th are ignored.
KeyboardCharacters parseKeyboardCharacters(std::string_view bytes);
// The same from a file; false (and one console line) when it cannot be read.
bool loadKeyboardCharacters(const std::string& path, KeyboardCharacters& out);
