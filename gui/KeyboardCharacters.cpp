#include "gui/KeyboardCharacters.h"

#include <cstdio>

#include "text/TextReader.h"

namespace {

constexpr std::u16string_view kSectionTags[KeyboardCharacters::SectionCount] = {
    u"<en>", u"<es>", u"<fr>", u"<it>", u"<de>", u"<pl>", u"<special>", u"<special2>"};
constexpr std::u16string_view kHintsTag = u"<hints>";
constexpr int kLinesPerSection = 6;  // three letter rows, then three label lines

void takeRow(KeyboardSection& section, int row, int sectionIndex, std::u16string_view line) {
    const std::size_t want = std::size_t(KeyboardSection::kRowLengths[row]);
    std::u16string& keys = section.rows[row];
    keys.assign(line.substr(0, want));
    if (keys.size() < want) {
        std::printf("Keyboard: row %d of %s has %zu of %zu keys; the rest are blank\n", row + 1,
                    narrowLowBytes(kSectionTags[sectionIndex]).c_str(), keys.size(), want);
        keys.resize(want, u' ');
    }
}

void takeHint(KeyboardCharacters& out, std::u16string_view line) {
    if (line.empty()) return;
    KeyboardHint hint;
    hint.letter = line[0];
    hint.variants.assign(line.substr(1, KeyboardCharacters::kMaxHintLength - 1));
    out.hints.push_back(std::move(hint));
}

KeyboardCharacters readSections(TextReader& reader) {
    KeyboardCharacters out;
    int section = -1;      // the section whose lines are being read
    int lineInSection = 0; // lines of it read so far
    bool inHints = false;
    // A section cut short by the end of the file or by the next tag keeps blank rows.
    auto finishSection = [&] {
        if (section >= 0 && lineInSection < 3)
            std::printf("Keyboard: %s has %d of its 3 letter rows; the rest are blank\n",
                        narrowLowBytes(kSectionTags[section]).c_str(), lineInSection);
    };
    std::u16string line;
    for (int n = 0; n < KeyboardCharacters::kMaxLines && reader.readLine(line); ++n) {
        // A tag always starts its section, also where the previous section is missing lines: reading it
        // as a row would shift every later line of the file.
        if (const int tag = keyboardSectionOfTag(line); tag >= 0) {
            finishSection();
            section = tag;
            lineInSection = 0;
            inHints = false;
            out.sections[tag] = KeyboardSection{};
            out.sections[tag].present = true;
            continue;
        }
        if (line == kHintsTag) {
            finishSection();
            section = -1;
            inHints = true;
            continue;
        }
        if (inHints) {
            takeHint(out, line);
            continue;
        }
        if (section < 0 || lineInSection >= kLinesPerSection) continue;
        KeyboardSection& target = out.sections[section];
        if (lineInSection < 3) {
            takeRow(target, lineInSection, section, line);
        } else if (section < KeyboardCharacters::Special) {
            target.labels[lineInSection - 3] = line;
        }
        ++lineInSection;
    }
    finishSection();
    return out;
}

} // namespace

const KeyboardHint* KeyboardCharacters::hintFor(char16_t letter) const {
    for (const KeyboardHint& hint : hints)
        if (hint.letter == letter) return &hint;
    return nullptr;
}

namespace {

// Latin Extended-A pairs upper and lower case as neighbours, upper first, except in three runs where
// the pairs start on an odd code.
bool upperIsOddInExtendedA(char16_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

} // namespace

char16_t keyboardUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17E && c != 0x138 && c != 0x149) {
        const bool lowerIsEven = upperIsOddInExtendedA(c);
        if ((c % 2 == 0) == lowerIsEven) return char16_t(c - 1);
        return c;
    }
    return c;
}

char16_t keyboardLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17E && c != 0x138 && c != 0x149) {
        const bool upperIsOdd = upperIsOddInExtendedA(c);
        if ((c % 2 == 1) == upperIsOdd) return char16_t(c + 1);
        return c;
    }
    return c;
}

int keyboardSectionOfTag(std::u16string_view line) {
    for (int i = 0; i < KeyboardCharacters::SectionCount; ++i)
        if (line == kSectionTags[i]) return i;
    return -1;
}

KeyboardCharacters parseKeyboardCharacters(std::string_view bytes) {
    TextReader reader;
    reader.openMemory(bytes);
    return readSections(reader);
}

bool loadKeyboardCharacters(const std::string& path, KeyboardCharacters& out) {
    TextReader reader;
    if (!reader.open(path)) {
        std::printf("Keyboard: cannot read %s\n", path.c_str());
        return false;
    }
    out = readSections(reader);
    return true;
}
