#pragma once
// What one layer of a scene screen becomes, from the keys in its name and group path.
#include <cstdint>
#include <string>

class ParamList;
struct PsdLayer;

namespace RUV {

struct LayerRole {
    enum What { SceneObjectLayer, InventoryItemLayer, ScreenMarker, Ignored };
    What what = Ignored;
    int kind = -1;     // ObjectKind for objects and inventory items
    std::string name;  // the value of the kind's name key
    uint32_t flags = 0;  // flags at load
};

// The first kind key in the order "xi", "tofind", "object", "actions", "link"; then "inv"; then
// "found", "clicked", "shadow"; then the "screen" marker; else ignored.
LayerRole ClassifySceneLayer(const ParamList& params);

// The layer's name, then its group path, parsed into one list.
ParamList SceneLayerParams(const PsdLayer& layer);

// "data/" in front of a folder path unless its first five characters already say so, in any case.
std::string WithDataPrefix(const std::string& path);
// The part after the last "/" or "\", without its extension, lower-cased.
std::string PathBaseName(const std::string& path);

} // namespace RUV
