#include <algorithm>
#include <cstdlib>
#include <memory>

#include "check/Checks.h"
#include "check/Context.h"
#include "game/scene/InterfaceText.h"
#include "game/scene/SceneLayer.h"
#include "text/BitmapFont.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {
namespace {

struct Cell {
    int width = 0;
    std::string folder;
};

// The width each to-find entry gets in the interface: the list's box, or one column of the grid.
std::vector<Cell> toFindCells(Context& context, const std::string& interfaceFolder) {
    std::vector<Cell> cells;
    for (const std::string& folder : {interfaceFolder, interfaceFolder + "_169"}) {
        if (!context.lookup.find(folder + "/layers_PK.txt").found) continue;
        for (const PsdLayer& layer : context.layers(folder)->layers) {
            if (layer.visible == 0) continue;
            const ParamList params = RUV::SceneLayerParams(layer);
            const std::string area = params.get("textarea");
            if (area == "tofind") cells.push_back({layer.width, folder});
            if (area == "tofindalt")
                cells.push_back({layer.width / std::max(1, std::atoi(params.get("columns").c_str())), folder});
        }
    }
    return cells;
}

} // namespace

void CheckToFindLayout(Context& context, const std::vector<std::string>& realScreens, const std::string& langSection,
                       const std::string& interfaceFolder) {
    const std::shared_ptr<BitmapFont>& font = context.globalFont;
    if (!font) return;
    const std::vector<Cell> cells = toFindCells(context, interfaceFolder);
    for (const std::string& screen : realScreens) {
        const PsdLayerList& list = *context.layers(screen);
        for (std::size_t i = 0; i < list.layers.size(); ++i) {
            const PsdLayer& layer = list.layers[i];
            if (layer.visible == 0) continue;
            const ParamList params = RUV::SceneLayerParams(layer);
            const RUV::LayerRole role = RUV::ClassifySceneLayer(params);
            if (role.what != RUV::LayerRole::SceneObjectLayer || role.kind != 2) continue;
            const std::u16string* text =
                context.language.find(langSection, params.has("group") ? params.get("group") : role.name);
            if (!text) continue;
            const int width = RUV::LineWidth(*font, *text);
            for (const Cell& cell : cells) {
                if (width <= cell.width) continue;
                context.report.problem("layout", screen + "/layers_PK.txt",
                                       "layer " + std::to_string(i) + " `" + layer.name + "`",
                                       "its to-find name is " + std::to_string(width) + " pixels wide; " + cell.folder +
                                           " gives it " + std::to_string(cell.width));
            }
        }
    }
}

} // namespace QuenfoldCheck
