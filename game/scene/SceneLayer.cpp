/*
 * Decides what a scene layer becomes from its keys, and provides path helpers for art folders.
 * ClassifySceneLayer picks a kind from the first key present in a fixed order. objectRole then
 * records the kind, the value of the naming key and the starting flags. flagsAtLoad derives those
 * flags from "locked", "hidden", "group" and "random" for each kind.
 */
#include "game/scene/SceneLayer.h"

#include <algorithm>
#include <cctype>

#include "game/scene/SceneObject.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace RUV {

namespace {

uint32_t only(bool condition, uint32_t flag) { return condition ? flag : 0u; }

// "locked" removes Active and "hidden" removes Visible. A "random" to-find object starts inactive
// and in RandomPool even without "locked". Found, clicked and shadow layers start invisible.
uint32_t flagsAtLoad(ObjectKind kind, const ParamList& p) {
    using namespace ObjectFlag;
    const bool locked = p.has("locked");
    const bool hidden = p.has("hidden");
    const bool grouped = p.has("group");
    switch (kind) {
    case ObjectKind::Object:
        return only(!locked, Active) | only(!hidden, Visible) | only(grouped, Grouped) | OwnImage | AnimRunning |
               AnimWhenHidden | OwnsAnim;
    case ObjectKind::ToFind: {
        const bool random = p.has("random");
        return only(!locked && !random, Active) | only(random, RandomPool) | only(!hidden, Visible) |
               only(grouped, Grouped) | OwnImage | AnimRunning | AnimWhenHidden | OwnsAnim;
    }
    case ObjectKind::Actions: return only(!locked, Active);
    case ObjectKind::Link: return only(!locked, Active) | only(!hidden, Visible) | OwnImage | AnimWhenHidden | OwnsAnim;
    case ObjectKind::Found:
    case ObjectKind::Clicked:
    case ObjectKind::Shadow: return OwnImage;
    case ObjectKind::InventoryItem: return OwnImage | Active;
    // AnimRunning is added once the animation is built and known not to start paused.
    case ObjectKind::Animation: return Visible;
    }
    return 0;
}

LayerRole objectRole(ObjectKind kind, std::string name, const ParamList& params) {
    LayerRole role;
    role.what = kind == ObjectKind::InventoryItem ? LayerRole::InventoryItemLayer : LayerRole::SceneObjectLayer;
    role.kind = static_cast<int>(kind);
    role.name = std::move(name);
    role.flags = flagsAtLoad(kind, params);
    return role;
}

} // namespace

LayerRole ClassifySceneLayer(const ParamList& p) {
    static const struct {
        const char* key;
        ObjectKind kind;
    } first[] = {{"xi", ObjectKind::Animation},   {"tofind", ObjectKind::ToFind}, {"object", ObjectKind::Object},
                 {"actions", ObjectKind::Actions}, {"link", ObjectKind::Link}};
    for (const auto& entry : first)
        if (p.has(entry.key)) return objectRole(entry.kind, p.get(entry.key), p);
    // An inventory item is named by "id" when present, and otherwise by "for".
    if (p.has("inv")) return objectRole(ObjectKind::InventoryItem, p.has("id") ? p.get("id") : p.get("for"), p);
    if (p.has("found")) return objectRole(ObjectKind::Found, p.get("for"), p);
    if (p.has("clicked")) return objectRole(ObjectKind::Clicked, p.get("clicked"), p);
    if (p.has("shadow")) return objectRole(ObjectKind::Shadow, p.get("for"), p);
    LayerRole role;
    // A "screen" layer only marks the screen; a layer with no known key keeps the default role,
    // Ignored.
    if (p.has("screen")) role.what = LayerRole::ScreenMarker;
    return role;
}

ParamList SceneLayerParams(const PsdLayer& layer) {
    // The name is parsed first, then the group path, into one list.
    ParamList params;
    params.parse(layer.name);
    params.parse(layer.groupPath);
    return params;
}

std::string WithDataPrefix(const std::string& path) {
    static const char prefix[] = "data/";
    // The first five characters are compared without regard to case. "DATA/ui" is kept as it is,
    // while "dat", being shorter than five characters, becomes "data/dat".
    bool prefixed = path.size() >= 5;
    for (std::size_t i = 0; prefixed && i < 5; ++i)
        prefixed = std::tolower(static_cast<unsigned char>(path[i])) == prefix[i];
    return prefixed ? path : std::string(prefix) + path;
}

std::string PathBaseName(const std::string& path) {
    // The extension is searched for only after the last separator, so dots in folder names do not
    // count. For example, "data/UI.v/Main.psd" gives "main", and "a.tar.gz" gives "a.tar".
    const std::size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.erase(dot);
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return base;
}

} // namespace RUV
