#include "MenuLayout.h"

#include <png.h>

#include <vector>

#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace qfe2e {

namespace {

// The colour of one pixel of a PNG file, 0xRRGGBB.
std::optional<uint32_t> pngPixel(const std::string& path, int x, int y) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
    if (x < 0 || y < 0 || x >= int(image.width) || y >= int(image.height)) return std::nullopt;
    const uint8_t* p = &pixels[(size_t(y) * image.width + size_t(x)) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

} // namespace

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
