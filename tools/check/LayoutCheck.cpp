/*
 * Measures texts against the widths of the boxes that show them, using the global font and the
 * game's line-width code. An interface folder and its "_169" twin are both read through the shared
 * layer cache. Text areas are classified with the game's interface classifier and checked once per
 * visit key. To-find names of scene objects are measured against every to-find cell of the
 * interface. Each check here is skipped when the global font did not read.
 */
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "check/Checks.h"
#include "check/Context.h"
#include "game/scene/InterfaceText.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneLayer.h"
#include "text/BitmapFont.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {
namespace {

// The pixel width a to-find name may take, with the interface folder that gives it, for the
// report.
struct Cell {
    int width = 0;
    std::string folder;
};

// The width each to-find entry gets in the interface: the list's box, or one column of the grid.
std::vector<Cell> toFindCells(Context& context, const std::string& interfaceFolder) {
    std::vector<Cell> cells;
    // Both the folder and its wide twin add cells, so a name is measured against every cell of
    // both.
    for (const std::string& folder : {interfaceFolder, interfaceFolder + "_169"}) {
        if (!context.lookup.find(folder + "/layers_PK.txt").found) continue;
        for (const PsdLayer& layer : context.layers(folder)->layers) {
            if (layer.visible == 0) continue;
            const ParamList params = RUV::SceneLayerParams(layer);
            const std::string area = params.get("textarea");
            if (area == "tofind") cells.push_back({layer.width, folder});
            // A grid splits its layer width over its columns: width 600 with 3 columns gives 200.
            // A missing, zero or negative count is taken as 1.
            if (area == "tofindalt")
                cells.push_back({layer.width / std::max(1, std::atoi(params.get("columns").c_str())), folder});
        }
    }
    return cells;
}

// The interface text areas that draw a text of the interface's own section, centred in their box.
const char* sectionKeyOf(RUV::ElementKind kind) {
    // Only these kinds draw from the interface's own section; nullptr tells the caller to skip the
    // layer.
    switch (kind) {
    case RUV::ElementKind::HintText: return "hint";
    case RUV::ElementKind::InventoryTitle:
    case RUV::ElementKind::InventoryTitleHidden: return "inventory_title";
    case RUV::ElementKind::ToFindTitle: return "tofind_title";
    default: return nullptr;
    }
}

// Each shown text area of an interface folder (and its wide twin) that makes the element `visit` takes,
// once per `visitKey`; `visit` gets the layer and where it stands.
void forEachTextArea(Context& context, const std::string& realFolder, const std::string& visitKey,
                     const std::function<void(const PsdLayer&, RUV::ElementKind, const Where&)>& visit) {
    for (const std::string& folder : {realFolder, realFolder + "_169"}) {
        // The folder joins the visit key, so each kind of check covers each folder once, and a
        // twin with no layer list is skipped.
        if (!context.lookup.find(folder + "/layers_PK.txt").found || !context.firstVisit(visitKey + ":" + folder)) continue;
        const PsdLayerList& list = *context.layers(folder);
        for (std::size_t i = 0; i < list.layers.size(); ++i) {
            const PsdLayer& layer = list.layers[i];
            if (layer.visible == 0) continue;
            const RUV::InterfaceLayer element = RUV::ClassifyInterfaceLayer(RUV::SceneLayerParams(layer));
            if (element.what != RUV::InterfaceLayer::Element) continue;
            visit(layer, element.kind, {"art", folder + "/layers_PK.txt", "layer " + std::to_string(i) + " `" + layer.name + "`"});
        }
    }
}

// A text the interface centres in a layer's box, measured with the global font as the interface draws it.
void checkFits(Context& context, const PsdLayer& layer, const Where& where, const std::u16string& text,
               const std::string& what) {
    // Without a font nothing is measured and nothing is reported.
    if (!context.globalFont) return;
    const int width = RUV::LineWidth(*context.globalFont, text);
    // A text exactly as wide as the box fits; only a wider one is reported.
    if (width > layer.width)
        context.report.problem("layout", where.file, where.at,
                               what + " is " + std::to_string(width) + " pixels wide; the box gives it " +
                                   std::to_string(layer.width));
}

} // namespace

void CheckInterfaceTexts(Context& context, const std::string& realFolder, const std::string& section) {
    forEachTextArea(context, realFolder, "interface texts", [&](const PsdLayer& layer, RUV::ElementKind kind, const Where& where) {
        const char* key = sectionKeyOf(kind);
        if (!key) return;
        context.needText(section, key, where);
        // A missing text was already reported by needText and is not measured.
        if (const std::u16string* text = context.language.find(section, key))
            checkFits(context, layer, where, *text, "its text `" + std::string(key) + "`");
    });
}

void CheckChapterTitle(Context& context, const std::string& realFolder, const std::string& chapter) {
    const std::u16string* text = context.language.find("chapters", chapter);
    // A chapter key missing from [chapters] makes no finding here.
    if (!text) return;
    forEachTextArea(context, realFolder, "chapter " + chapter, [&](const PsdLayer& layer, RUV::ElementKind kind, const Where& where) {
        // Each chapter gets its own visit key, so one folder is checked once per chapter it shows.
        if (kind == RUV::ElementKind::Chapter) checkFits(context, layer, where, *text, "its chapter title `" + chapter + "`");
    });
}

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
            // Only shown scene-object layers whose role kind is 2 are measured.
            if (role.what != RUV::LayerRole::SceneObjectLayer || role.kind != 2) continue;
            // The text key is the layer's group when it has one, else the role's name, so the
            // layers of one group share a text.
            const std::u16string* text =
                context.language.find(langSection, params.has("group") ? params.get("group") : role.name);
            if (!text) continue;
            const int width = RUV::LineWidth(*font, *text);
            for (const Cell& cell : cells) {
                // Each cell the name overflows makes its own finding, so one name can be reported
                // for both the folder and its twin.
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
