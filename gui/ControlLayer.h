#pragma once
#include <string_view>
#include <vector>

#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

// One layer of a control as its `load` receives it. `layer.file` is already a full path (screen
// folder + "/" + file). `params` holds the keys of the control's own group path followed by those of
// the layer's name (a tab set's outer group is left out), which is what the kinds look their pictures
// up by; `own` holds the layer name's keys alone.
struct ControlLayer {
    PsdLayer layer;
    ParamList params;
    ParamList own;
};

using ControlLayers = std::vector<ControlLayer>;

// The first layer visible in the document whose parameters carry `key` (with `value` among its values
// when one is given); none when no visible layer does.
const ControlLayer* findControlLayer(const ControlLayers& layers, std::string_view key,
                                     std::string_view value = {});
