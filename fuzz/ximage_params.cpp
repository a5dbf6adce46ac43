/*
 * Parses bytes as a parameter list, then queries every parsed key with has, the value at index 1
 * and the joined values from index 1.
 */
#include "ximage/ParamList.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParamList list;
    list.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::size_t i = 0; i < list.size(); ++i) {
        (void)list.has(list.key(i));
        (void)list.get(list.key(i), 1);
        (void)list.join(list.key(i), 1);
    }
    return 0;
}
