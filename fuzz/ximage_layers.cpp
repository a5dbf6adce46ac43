#include "ximage/PsdLayerList.h"
#include "ximage/XImage.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

// The layer list, then an XImage walk over it: every layer applies its name (no pictures exist).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    PsdLayerList list;
    list.parseLayers(std::string_view(reinterpret_cast<const char*>(data), size));
    XImageSet set;
    for (int i = 0; i < static_cast<int>(list.layers.size());) set.loadNext("/nonexistent", list, i, nullptr);
    set.updateAll(16);
    set.updateAll(5000);
    return 0;
}
