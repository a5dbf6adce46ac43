/*
 * Returns the first visible layer, in document order, whose own keys match.
 */
#include "gui/ControlLayer.h"

const ControlLayer* findControlLayer(const ControlLayers& layers, std::string_view key, std::string_view value) {
    for (const ControlLayer& layer : layers)
        if (layer.layer.visible != 0 && layer.own.has(key, value)) return &layer;
    return nullptr;
}
