#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RUV {

// Keyed texts of one language, read from the UTF-16 little-endian `Data/lang.txt`:
//   [section] <key>text^ <key>text^ ... [next section]
// Lifecycle: set the file name, read the file, load sections, release the file text, look texts up.
// Lookups never fail: a missing text becomes a placeholder "[section / key]" kept for the process.
class LanguageTable {
public:
    void setFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& fileName() const { return fileName_; }

    // Reads the whole file as 16-bit units. A missing or unreadable file leaves an empty text, after
    // which every section load fails.
    void readFile();
    // The same from bytes already in memory.
    void setFileBytes(std::string_view bytes);
    // Frees the file text; loaded sections stay.
    void releaseFile();

    // True when the section's header was found and its entries ended at the next "[". A section that
    // is missing, or runs into the end of the file, stays loaded with what was read, and the load fails.
    // A section already loaded is answered from memory.
    bool loadSection(const std::string& name);
    // Removes the section whose stored name is that very string object (not an equal one).
    void unloadSection(const std::string& storedName);

    // The first entry with `key` in the first loaded section of that name that has it; `index`
    // receives its position within the section. Otherwise the placeholder.
    const std::u16string& lookup(const std::string& section, const std::string& key, int* index = nullptr) const;

    // For content checks, which must not print the lookup's warning: the entry's text, or none.
    const std::u16string* find(const std::string& section, const std::string& key) const;
    // The keys of the first loaded section of that name, in file order.
    std::vector<std::string> keysOf(const std::string& section) const;
    // Every header name of the file text in file order, found by the same scan as a section load.
    std::vector<std::string> headerNames() const;

private:
    struct Entry {
        std::string key;
        std::u16string text;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    bool findHeader(const std::string& name, size_t& entriesStart) const;
    // Calls `visit`(header name, position after its "]") for each header until it answers true.
    bool scanHeaders(const std::function<bool(const std::string&, size_t)>& visit) const;
    bool readEntries(size_t position, Section& section) const;

    std::string fileName_;
    bool hasText_ = false;
    std::u16string text_;  // the file's units up to its first zero unit
    std::vector<std::unique_ptr<Section>> sections_;  // load order; stored names keep their address
};

} // namespace RUV

namespace RUV {

// The process-wide table of the front end: sections "menu", "help", "chapters" and "runtext".
LanguageTable& GlobalLanguageTable();

} // namespace RUV
