/*
 * Checks a game's art folders, each described by a layers_PK.txt layer list, and reports through
 * Context. CheckArtFolder resolves a folder's real path and checks the pictures of visible layers,
 * in it and in a "_169" twin. CheckScene classifies each visible layer of a scene's screens and
 * checks the texts, speakers, portraits, sounds and link targets it names. After all screens it
 * matches item uses against items defined by any layer. CheckInterfaceLayers reports interface
 * layers no reader takes, and CheckRemainingFolders walks Data for art folders. firstVisit keys
 * keep any folder from being checked twice.
 */
#include <dirent.h>
#include <set>

#include "check/Checks.h"
#include "check/Context.h"
#include "check/Media.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneLayer.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {
namespace {

std::string layerPlace(std::size_t index, const PsdLayer& layer) {
    return "layer " + std::to_string(index) + " `" + layer.name + "`";
}

// ASCII-only lowercasing, so screen names compare without regard to case.
std::string folded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void checkPictures(Context& context, const std::string& realFolder, const PsdLayerList& list) {
    for (std::size_t i = 0; i < list.layers.size(); ++i) {
        const PsdLayer& layer = list.layers[i];
        // Hidden layers and layers without a file have no picture to check; paths are relative to
        // the real folder.
        if (layer.visible == 0 || layer.file.empty()) continue;
        CheckPicture(context, realFolder + "/" + layer.file, {"art", realFolder + "/layers_PK.txt", layerPlace(i, layer)});
    }
}

// The index the animation starting at layer `first` hands back: past its one layer, or past its group.
std::size_t animationEnd(const PsdLayerList& list, std::size_t first) {
    const PsdLayer& start = list.layers[first];
    // One layer when its name starts with "<xi" or its group path does not; otherwise the run of
    // consecutive layers sharing its group path. E.g. layers 4..7 in such a group give 8 for
    // first=4.
    if (start.name.rfind("<xi", 0) == 0 || start.groupPath.rfind("<xi", 0) != 0) return first + 1;
    std::size_t end = first + 1;
    while (end < list.layers.size() && list.layers[end].groupPath == start.groupPath) ++end;
    return end;
}

// Scene data is also made for loaders that resume after the index an animation hands back rather than
// at it; they never see the layer right behind an animation.
void warnLayerBehindAnimation(Context& context, const std::string& screen, const PsdLayerList& list,
                              std::size_t first, const std::string& animation) {
    const std::size_t next = animationEnd(list, first);
    // Nothing to warn of when the animation ends the list, the next layer is hidden, or no reader
    // takes it.
    if (next >= list.layers.size() || list.layers[next].visible == 0) return;
    const RUV::LayerRole role = RUV::ClassifySceneLayer(RUV::SceneLayerParams(list.layers[next]));
    if (role.what == RUV::LayerRole::Ignored) return;
    context.report.warn("art", screen + "/layers_PK.txt", layerPlace(next, list.layers[next]),
                        "follows the animation `" + animation +
                            "` directly; a loader that resumes after the animation's last layer skips it");
}

} // namespace

std::optional<std::string> CheckArtFolder(Context& context, const std::string& folder, const Where& where) {
    const std::optional<std::string> layerFile = context.need(folder + "/layers_PK.txt", where, "art folder");
    if (!layerFile) return std::nullopt;
    // Cuts "/layers_PK.txt" from the resolved path, leaving the folder name as found on disk.
    const std::string real = layerFile->substr(0, layerFile->size() - std::string("/layers_PK.txt").size());
    if (context.firstVisit("folder:" + real)) checkPictures(context, real, *context.layers(real));
    // The wide display modes use the "_169" twin when the data has one.
    const std::string wide = real + "_169";
    // The twin is checked only where it exists, and only once.
    if (context.lookup.find(wide + "/layers_PK.txt").found && context.firstVisit("folder:" + wide))
        checkPictures(context, wide, *context.layers(wide));
    return real;
}

void CheckScene(Context& context, const std::vector<std::string>& realScreens, const std::string& langSection,
                const std::string& commentsSection, const std::optional<std::string>& interfaceFolder) {
    struct Use {
        std::string item;
        Where where;
    };
    std::set<std::string> items;
    std::vector<Use> uses;
    for (const std::string& screen : realScreens) {
        const PsdLayerList& list = *context.layers(screen);
        const std::string file = screen + "/layers_PK.txt";
        for (std::size_t i = 0; i < list.layers.size(); ++i) {
            const PsdLayer& layer = list.layers[i];
            if (layer.visible == 0) continue;
            const ParamList params = RUV::SceneLayerParams(layer);
            const RUV::LayerRole role = RUV::ClassifySceneLayer(params);
            const Where where{"art", file, layerPlace(i, layer)};
            // Ignored layers without keys pass quietly; only those carrying keys are reported.
            if (role.what == RUV::LayerRole::Ignored && params.size() > 0)
                context.report.problem("art", file, where.at, "no scene reader knows its keys: the scene leaves it out");
            if (role.what == RUV::LayerRole::InventoryItemLayer) {
                // Items from every screen are gathered before uses are checked at the end, so a
                // use may come before its definition.
                items.insert(role.name);
                context.needText("inventory", role.name, where);
            }
            if (role.what != RUV::LayerRole::SceneObjectLayer) continue;
            if (role.kind == 0) {
                warnLayerBehindAnimation(context, screen, list, i, role.name);
                // The animation's own layers are not objects of their own.
                i = animationEnd(list, i) - 1;
                continue;
            }
            if (role.kind == 2) {
                context.needText(langSection, params.has("group") ? params.get("group") : role.name, where);
                // A found thing goes into the bag under its own name.
                context.useText("inventory", role.name);
            }
            if (role.kind == 1)
                for (std::size_t u = 0; !params.get("use", u).empty(); ++u) uses.push_back({params.get("use", u), where});
            for (const char* key : {"text", "textlock", "textlocked"})
                for (std::size_t v = 0; !params.get(key, v).empty(); v += 2) {
                    context.needText(commentsSection, params.get(key, v), where);
                    if (interfaceFolder) CheckSpeaker(context, *interfaceFolder, params.get(key, v + 1), where);
                }
            if (interfaceFolder && params.has("setportait"))
                CheckPortrait(context, *interfaceFolder, params.get("setportait"), where);
            if (role.kind == 5 && params.has("target")) {
                // Compared without regard to case against every screen of this scene.
                const std::string target = folded(RUV::WithDataPrefix(params.get("target")));
                bool known = false;
                for (const std::string& other : realScreens) known = known || folded(other) == target;
                if (!known)
                    context.report.problem("art", where.file, where.at,
                                           "link target `" + params.get("target") + "` is no screen of this scene");
            }
            // Layers with "xi" are not checked for a sound.
            if (params.has("play") && !params.has("xi"))
                CheckSound(context, "Data/Sounds/" + params.get("play") + ".ogg", where);
        }
    }
    for (const Use& use : uses)
        if (!items.count(use.item))
            context.report.problem("art", use.where.file, use.where.at,
                                   "uses item `" + use.item + "`, which no layer of the scene defines");
}

void CheckInterfaceLayers(Context& context, const std::string& realFolder) {
    for (const std::string& folder : {realFolder, realFolder + "_169"}) {
        // The plain folder and its "_169" twin each count only when present and not yet visited.
        if (!context.lookup.find(folder + "/layers_PK.txt").found || !context.firstVisit("interface:" + folder)) continue;
        const PsdLayerList& list = *context.layers(folder);
        for (std::size_t i = 0; i < list.layers.size(); ++i) {
            const PsdLayer& layer = list.layers[i];
            if (layer.visible == 0) continue;
            const ParamList params = RUV::SceneLayerParams(layer);
            // Animations, pane limits and the help pages of other help sets are read or left out on purpose.
            if (params.size() == 0 || params.has("xi") || params.has("limit") || params.has("minigame")) continue;
            if (RUV::ClassifyInterfaceLayer(params).what == RUV::InterfaceLayer::Dropped)
                context.report.problem("art", folder + "/layers_PK.txt", layerPlace(i, layer),
                                       "no interface reader knows its keys: the interface leaves it out");
        }
    }
}

void CheckRemainingFolders(Context& context, const std::string& realData) {
    // Breadth-first over Data, bounded by depth so a link loop cannot hold the walk.
    std::vector<std::string> pending = {realData};
    // Depth 0 is Data itself, so folders up to five levels below are visited.
    for (int depth = 0; depth < 6 && !pending.empty(); ++depth) {
        std::vector<std::string> next;
        for (const std::string& folder : pending) {
            DIR* dir = ::opendir(context.lookup.absolute(folder).c_str());
            if (!dir) continue;
            std::vector<std::string> children;
            bool isArt = false;
            while (dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                if (name == "layers_PK.txt") isArt = true;
                // Only entries the directory listing reports as directories are queued.
                if (entry->d_type == DT_DIR) children.push_back(folder + "/" + name);
            }
            ::closedir(dir);
            // The folder's own art is checked before its children are queued; CheckArtFolder's
            // visit keys skip folders already checked.
            if (isArt) CheckArtFolder(context, folder, {"art", folder, ""});
            next.insert(next.end(), children.begin(), children.end());
        }
        pending.swap(next);
    }
}

} // namespace QuenfoldCheck
