// Any bytes as Data/lang.txt: loading sections and looking texts up must stay in bounds.
#include "game/LanguageTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RUV::LanguageTable table;
    table.setFileBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // Fixed names only: every missing pair adds a placeholder to the process-wide set for good.
    static const char* const sections[] = {"menu", "loadscr", "credits", ""};
    for (const char* section : sections) table.loadSection(section);
    table.loadSection("menu");
    table.releaseFile();
    int index = -1;
    for (const char* section : sections) {
        const std::u16string& text = table.lookup(section, "loading", &index);
        if (text.empty() && index < 0) __builtin_trap();  // a placeholder is never empty
    }
    return 0;
}
