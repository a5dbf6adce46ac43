#include "game/scene/SceneLayer.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

// A scene screen's layer list as the scene reads it: every visible layer's name and group path into
// one parameter list, the object kind it makes, and the folder rules for the values that name folders.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PsdLayerList list;
    list.parseLayers(text);
    for (const PsdLayer& layer : list.layers) {
        if (layer.visible == 0) continue;
        const ParamList params = RUV::SceneLayerParams(layer);
        const RUV::LayerRole role = RUV::ClassifySceneLayer(params);
        (void)role;
        for (const char* key : {"target", "ho", "dialog"}) RUV::PathBaseName(RUV::WithDataPrefix(params.get(key)));
    }
    // The same bytes as a step line naming screen folders.
    ParamList line;
    line.parse(text);
    for (std::size_t s = 0; !line.get("RunAdventure", s).empty(); ++s)
        RUV::PathBaseName(RUV::WithDataPrefix(line.get("RunAdventure", s)));
    return 0;
}
