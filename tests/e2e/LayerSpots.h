#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MenuLayout.h"
#include "Playthrough.h"
#include "ximage/ParamList.h"

namespace qfe2e {

// One layer of a demo art folder as the playthrough finds it: its parameters (name, then group path)
// and where its picture lies, so stages click and look at what the game shows.
struct LayerSpot {
    ParamList params;
    std::filesystem::path picture;  // the layer's PNG file
    Box box;
    std::string value;  // the value of the key it was found by
    int x() const { return box.centreX(); }
    int y() const { return box.centreY(); }
    // The colour (0xRRGGBB) of the layer's own picture at (dx, dy) from its top-left corner.
    std::optional<uint32_t> colourAt(int dx, int dy) const;
};

// Every layer of `folder`, in layer order.
std::vector<LayerSpot> folderLayers(const std::filesystem::path& folder);

// The layers of `folder` whose parameters carry `key` (with `value`, when given), in layer order.
std::vector<LayerSpot> layerSpots(const std::filesystem::path& folder, const std::string& key,
                                  const std::string& value = "");

// The layer of control `name` in `folder` that carries `key` (one of its pictures: "normal", "disabled",
// or the key a plain picture is named by).
std::optional<LayerSpot> controlLayer(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& key);

// A picture drawn unscaled at whole pixels shows its file's colours; a little room covers rounding.
inline constexpr int kPictureTolerance = 12;

// Whether the screenshot shows the layer's own colour at the layer's point (dx, dy).
bool showsLayer(const Screenshot& shot, const LayerSpot& layer, int dx, int dy);
// Polls screenshots until one shows the layer's colour at (dx, dy), for at most `timeout`; an error
// text naming `what` otherwise.
std::string awaitLayer(Session& s, const LayerSpot& layer, int dx, int dy, const std::string& what,
                       std::chrono::milliseconds timeout);

} // namespace qfe2e
