// The front end's reading of the [credits] block of the language file, in any of its encodings.
#include "app/CreditLines.h"
#include "text/TextReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextReader reader;
    reader.openMemory(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::u16string> lines = RUV::ReadCreditLines(reader);
    return lines.size() <= static_cast<size_t>(RUV::kMaxCreditLines) ? 0 : -1;
}
