#include "game/LanguageTable.h"

#include "engine/platform/FileSystem.h"
#include "text/TextReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>

namespace RUV {
namespace {

// A language file is a few hundred kilobytes; anything far larger is not one, and reading it whole
// would only cost memory.
constexpr int64_t kLargestLanguageFile = 64ll << 20;

// Placeholders handed out for missing texts. Never emptied: callers keep references to them.
struct MissingTexts {
    std::mutex lock;                // guards `texts`
    std::set<std::u16string> texts; // lock: `lock`
};

MissingTexts& missingTexts() {
    static MissingTexts* missing = new MissingTexts();  // outlives every table, even at exit
    return *missing;
}

std::u16string widen(const std::string& narrow) {
    std::u16string wide;
    wide.reserve(narrow.size());
    for (char c : narrow) wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
    return wide;
}

} // namespace

void LanguageTable::readFile() {
    std::string bytes;
    int64_t size = Kest3::FileSize(fileName_);
    if (size > kLargestLanguageFile) {
        std::printf("Language file too large: %s\n", fileName_.c_str());
    } else if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        if (!Kest3::ReadFilePart(fileName_, bytes.data(), static_cast<uint32_t>(size), 0)) bytes.clear();
    }
    setFileBytes(bytes);
}

void LanguageTable::setFileBytes(std::string_view bytes) {
    // The file is UTF-16 little-endian behind a byte-order mark. Any marked encoding is decoded; the
    // mark is kept as the first unit, which the section scan skips.
    DecodedText decoded = decodeText(bytes);
    text_.clear();
    if (decoded.hadByteOrderMark) {
        text_.push_back(u'\uFEFF');
        text_ += decoded.units;
    } else {
        // Unmarked files are still read as 16-bit units, and their first unit is skipped like a mark.
        text_.reserve(bytes.size() / 2);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            text_.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                  static_cast<uint8_t>(bytes[i + 1]) << 8));
        }
    }
    // The text is read as a zero-terminated string: a zero unit ends it.
    text_.resize(std::min(text_.size(), text_.find(u'\0')));
    hasText_ = true;
}

void LanguageTable::releaseFile() {
    text_ = std::u16string();
    hasText_ = false;
}

bool LanguageTable::findHeader(const std::string& name, size_t& entriesStart) const {
    return scanHeaders([&](const std::string& header, size_t start) {
        if (header != name) return false;
        entriesStart = start;
        return true;
    });
}

std::vector<std::string> LanguageTable::headerNames() const {
    std::vector<std::string> names;
    scanHeaders([&](const std::string& header, size_t) {
        names.push_back(header);
        return false;
    });
    return names;
}

bool LanguageTable::scanHeaders(const std::function<bool(const std::string&, size_t)>& visit) const {
    // The first unit is the byte-order mark and is skipped unseen, whatever it holds.
    size_t position = 1;
    for (;;) {
        size_t open = text_.find(u'[', position);
        if (open == std::u16string::npos) return false;
        // A closing tag "[/...]" is skipped to the next "[", which is taken as a header.
        if (open + 1 < text_.size() && text_[open + 1] == u'/') {
            open = text_.find(u'[', open + 1);
            if (open == std::u16string::npos) return false;
        }
        size_t close = text_.find(u']', open + 1);
        if (close == std::u16string::npos) return false;
        if (visit(narrowLowBytes(std::u16string_view(text_).substr(open + 1, close - open - 1)), close + 1))
            return true;
        position = close + 1;
    }
}

bool LanguageTable::readEntries(size_t position, Section& section) const {
    enum class Mode { Between, Key, Text } mode = Mode::Between;
    std::string key;
    size_t textStart = 0;
    for (; position < text_.size(); ++position) {
        char16_t unit = text_[position];
        switch (mode) {
        case Mode::Between:
            if (unit == u'<') {
                mode = Mode::Key;
            } else if (unit == u'[') {
                return true;
            }
            break;
        case Mode::Key:
            if (unit == u'>') {
                mode = Mode::Text;
                textStart = position + 1;
            } else {
                key.push_back(static_cast<char>(unit & 0xFF));
            }
            break;
        case Mode::Text:
            if (unit == u'^') {
                section.entries.push_back({std::move(key), text_.substr(textStart, position - textStart)});
                key.clear();
                mode = Mode::Between;
            }
            break;
        }
    }
    return false;
}

bool LanguageTable::loadSection(const std::string& name) {
    if (!hasText_) return false;
    for (const auto& section : sections_) {
        if (section->name == name) return true;
    }
    if (text_.empty()) return false;
    size_t entriesStart = 0;
    bool found = findHeader(name, entriesStart);
    auto section = std::make_unique<Section>();
    section->name = name;
    Section& stored = *section;
    sections_.push_back(std::move(section));
    return found && readEntries(entriesStart, stored);
}

void LanguageTable::unloadSection(const std::string& storedName) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (&(*it)->name == &storedName) {
            sections_.erase(it);
            return;
        }
    }
}

const std::u16string& LanguageTable::lookup(const std::string& section, const std::string& key, int* index) const {
    for (const auto& loaded : sections_) {
        if (loaded->name != section) continue;
        for (size_t i = 0; i < loaded->entries.size(); ++i) {
            if (loaded->entries[i].key == key) {
                if (index) *index = static_cast<int>(i);
                return loaded->entries[i].text;
            }
        }
    }
    MissingTexts& missing = missingTexts();
    std::lock_guard<std::mutex> guard(missing.lock);
    auto [placeholder, added] = missing.texts.insert(u"[" + widen(section) + u" / " + widen(key) + u"]");
    if (added) std::printf("[WARNING] No translation for %s/%s\n", section.c_str(), key.c_str());
    return *placeholder;
}

const std::u16string* LanguageTable::find(const std::string& section, const std::string& key) const {
    for (const auto& loaded : sections_) {
        if (loaded->name != section) continue;
        for (const Entry& entry : loaded->entries)
            if (entry.key == key) return &entry.text;
    }
    return nullptr;
}

std::vector<std::string> LanguageTable::keysOf(const std::string& section) const {
    std::vector<std::string> keys;
    for (const auto& loaded : sections_) {
        if (loaded->name != section) continue;
        for (const Entry& entry : loaded->entries) keys.push_back(entry.key);
        break;
    }
    return keys;
}

} // namespace RUV

namespace RUV {

LanguageTable& GlobalLanguageTable() {
    static LanguageTable* table = new LanguageTable();  // used until the process ends, never destroyed
    return *table;
}

} // namespace RUV
