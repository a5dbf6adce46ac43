// A screen description: any layers_PK.txt text made into a screen with its styles, tab sets and
// controls of every kind (no window: pictures are only loaded when a screen is shown).
#include "gui/ScreenManager.h"
#include "ximage/PsdLayerList.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PsdLayerList layers;
    layers.parseLayers(std::string_view(reinterpret_cast<const char*>(data), size));
    ScreenManager manager;
    Screen screen(manager, "fuzz/screen");
    screen.loadFrom(layers);
    (void)screen.find("name");
    return 0;
}
