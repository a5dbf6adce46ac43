/*
 * Opens bytes as an in-memory text, reads every line and narrows each to its low bytes.
 */
#include "text/TextReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextReader reader;
    reader.openMemory(std::string_view(reinterpret_cast<const char*>(data), size));
    std::u16string line;
    while (reader.readLine(line)) (void)narrowLowBytes(line);
    return 0;
}
