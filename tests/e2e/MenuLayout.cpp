/*
 * Answers layout questions about the menu screens from each screen's layer list under Data/menu.
 * Every method reads the list again. A control is identified by the "name" parameter of its
 * layer's group path. Which of its pictures is meant comes from the parameters in the layer's own
 * name. Groups with snap=middle are moved down by half the difference between the screen height
 * and the height from list.header[1]. For example, a screen height of 768 with 600 in the header
 * gives a shift of 384 - 300 = 84.
 */
#include "MenuLayout.h"

#include <algorithm>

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
    // The control is looked up for a screen height of 768, so a snapped control's box is shifted
    // for that height before (x, y) is made relative to it.
    auto found = find(screen, control, layerKey, 768);
    if (!found) return std::nullopt;
    // x and y are screen coordinates, made relative to the layer's top-left corner before the
    // picture is sampled.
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
        // Only the first layer matching both the control's group name and the picture key is used.
        if (group.get("name") != control || !own.has(layerKey)) continue;
        Box box{layer.left, layer.top, layer.width, layer.height};
        if (group.has("snap", "middle")) box.y += screenHeight / 2 - list.header[1] / 2;
        return Found{box, layer.file};
    }
    return std::nullopt;
}

namespace {

// The kinds of control whose picture carries a rim, and how far in from the picture's left edge the rim
// lies: plates and fields start with it, a toggle's rim rings its mark.
int rimInset(const ParamList& group) {
    if (group.has("button") || group.has("textbox") || group.has("slider")) return 1;
    if (group.has("radio") || group.has("checkbox")) return 7;
    return -1;
}

// The layer of a control that shows whatever its state: its normal picture, a slider's step button.
bool rimLayer(const ParamList& own) { return own.has("normal") || own.has("down_normal"); }

} // namespace

std::optional<uint32_t> MenuLayout::backgroundPixel(const std::string& screen, int x, int y) const {
    const std::filesystem::path folder = root_ / "Data" / "menu" / screen;
    PsdLayerList list;
    list.read(folder.string());
    for (const PsdLayer& layer : list.layers) {
        ParamList group, own;
        group.parse(layer.groupPath);
        own.parse(layer.name);
        // The background is the layer with res=other inside a background group. The first such
        // layer is used.
        if (group.has("background") && own.has("res", "other"))
            return pngPixel(folder / layer.file, x - layer.left, y - layer.top);
    }
    return std::nullopt;
}

std::vector<MenuLayout::RimPoint> MenuLayout::rimPoints(const std::string& screen, int screenHeight) const {
    const std::filesystem::path folder = root_ / "Data" / "menu" / screen;
    PsdLayerList list;
    list.read(folder.string());
    std::vector<RimPoint> points;
    for (const PsdLayer& layer : list.layers) {
        ParamList group, own;
        group.parse(layer.groupPath);
        own.parse(layer.name);
        const int inset = rimInset(group);
        // Skipped are groups whose kind has no rim, hidden groups, and layers other than a
        // control's always-shown picture.
        if (inset < 0 || group.has("hide") || !rimLayer(own)) continue;
        const int dy = layer.height / 2;
        // The rim is sampled halfway down the picture. For example, a button layer at left 100,
        // top 40, height 30 gives the point (101, 55 + shift).
        const std::optional<uint32_t> rgb = pngPixel(folder / layer.file, inset, dy);
        if (!rgb) continue;
        const int shift = group.has("snap", "middle") ? screenHeight / 2 - list.header[1] / 2 : 0;
        points.push_back({group.get("name"), layer.left + inset, layer.top + shift + dy, *rgb});
    }
    return points;
}

std::vector<Box> MenuLayout::controlBoxes(const std::string& screen, int screenHeight) const {
    PsdLayerList list;
    list.read((root_ / "Data" / "menu" / screen).string());
    std::vector<Box> boxes;
    for (const PsdLayer& layer : list.layers) {
        ParamList group;
        group.parse(layer.groupPath);
        // One box is added per layer, so a control with several pictures gives several boxes.
        // Background groups are left out.
        if (!group.has("name") || group.has("background")) continue;
        const int shift = group.has("snap", "middle") ? screenHeight / 2 - list.header[1] / 2 : 0;
        boxes.push_back({layer.left, layer.top + shift, layer.width, layer.height});
    }
    return boxes;
}

std::vector<std::string> MenuLayout::screens() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "Data" / "menu"))
        if (std::filesystem::exists(entry.path() / "layers_PK.txt") && entry.path().filename() != "optionsf")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qfe2e
