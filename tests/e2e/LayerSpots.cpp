/*
 * Turns the layer list of a demo art folder into LayerSpot entries and selects them by their
 * parameters. It then checks screenshots against each layer's own PNG. Every call of folderLayers
 * reads the folder again, so layerSpots and controlLayer each re-read it. Pixel colours come
 * through pngPixel's cache.
 */
#include "LayerSpots.h"

#include "DemoFiles.h"
#include "ximage/PsdLayerList.h"

namespace qfe2e {

std::optional<uint32_t> LayerSpot::colourAt(int dx, int dy) const { return pngPixel(picture, dx, dy); }

std::vector<LayerSpot> folderLayers(const std::filesystem::path& folder) {
    PsdLayerList list;
    list.read(folder.string());
    std::vector<LayerSpot> layers;
    for (const PsdLayer& layer : list.layers) {
        LayerSpot spot;
        // The layer name's parameters are parsed before those of its group path, into the same
        // list.
        spot.params.parse(layer.name);
        spot.params.parse(layer.groupPath);
        spot.picture = folder / layer.file;
        spot.box = {layer.left, layer.top, layer.width, layer.height};
        layers.push_back(std::move(spot));
    }
    return layers;
}

std::vector<LayerSpot> layerSpots(const std::filesystem::path& folder, const std::string& key,
                                  const std::string& value) {
    std::vector<LayerSpot> found;
    for (LayerSpot& spot : folderLayers(folder)) {
        // An empty `value` accepts any value of `key`.
        if (!spot.params.has(key) || (!value.empty() && spot.params.get(key) != value)) continue;
        spot.value = spot.params.get(key);
        found.push_back(std::move(spot));
    }
    return found;
}

std::optional<LayerSpot> controlLayer(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& key) {
    // The first layer of control `name` that also carries `key` wins.
    for (LayerSpot& spot : layerSpots(folder, "name", name))
        if (spot.params.has(key)) return spot;
    return std::nullopt;
}

bool showsLayer(const Screenshot& shot, const LayerSpot& layer, int dx, int dy) {
    const std::optional<uint32_t> want = layer.colourAt(dx, dy);
    // The screenshot point is the layer's box origin plus (dx, dy). A point outside the layer's
    // picture gives false.
    return want && coloursClose(shot.pixel(layer.box.x + dx, layer.box.y + dy), *want, kPictureTolerance);
}

std::string awaitLayer(Session& s, const LayerSpot& layer, int dx, int dy, const std::string& what,
                       std::chrono::milliseconds timeout) {
    return pollUntil(
        [&]() {
            const auto shot = s.window.capture();
            // A failed capture counts as "not seen", so polling goes on until the timeout.
            return shot && showsLayer(*shot, layer, dx, dy) ? std::string() : what + " is not to be seen\n";
        },
        timeout);
}

} // namespace qfe2e
