#include "MenuLayout.h"

#include "DemoFiles.h"

#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace qfe2e {

std::optional<Box> MenuLayout::control(const std::string& screen, const std::string& control,
                                       const std::string& layerKey, int screenHeight) const {
    auto found = find(screen, control, layerKey, screenHeight);
    if (!found) return std::nullopt;
    return found->box;
}

std::optional<uint32_t> MenuLayout::layerPixel(const std::string& screen, const std::string& control,
                                               const std::string& layerKey, int x, int y) const {
    auto found = find(screen, control, layerKey, 768);
    if (!found) return std::nullopt;
    return pngPixel((root_ / "Data" / "menu" / screen / found->file).string(), x - found->box.x, y - found->box.y);
}

std::optional<MenuLayout::Found> MenuLayout::find(const std::string& screen, const std::string& control,
                                                  const std::string& layerKey, int screenHeight) const {
    PsdLayerList list;
    list.read((root_ / "Data" / "menu" / screen).string());
    for (const PsdLayer& layer : list.layers) {
        ParamList group, own;
        group.parse(layer.groupPath);
        own.parse(layer.name);
        if (group.get("name") != control || !own.has(layerKey)) continue;
        Box box{layer.left, layer.top, layer.width, layer.height};
        if (group.has("snap", "middle")) box.y += screenHeight / 2 - list.header[1] / 2;
        return Found{box, layer.file};
    }
    return std::nullopt;
}

std::optional<uint32_t> MenuLayout::probeColour(const std::string& screen) const {
    return pngPixel((root_ / "Data" / "menu" / screen / "probe.png").string(), 0, 0);
}

} // namespace qfe2e
