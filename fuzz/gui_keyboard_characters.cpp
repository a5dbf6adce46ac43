/*
 * Parses arbitrary bytes as keyboard characters and traps unless every section's three rows hold
 * exactly their fixed lengths and every hint stays below the maximum length.
 */
#include "gui/KeyboardCharacters.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const KeyboardCharacters characters =
        parseKeyboardCharacters(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every row must hold exactly its keys, whatever the file said.
    for (const KeyboardSection& section : characters.sections)
        for (int row = 0; row < 3; ++row)
            if (section.rows[std::size_t(row)].size() != std::size_t(KeyboardSection::kRowLengths[row])) __builtin_trap();
    for (const KeyboardHint& hint : characters.hints)
        if (hint.variants.size() >= std::size_t(KeyboardCharacters::kMaxHintLength)) __builtin_trap();
    return 0;
}
