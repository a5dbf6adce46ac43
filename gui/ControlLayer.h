#pragma once
#include <string_view>
#include <vector>

#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

// One layer of a control as its `load` receives it. `layer.file` is already a full path (screen
// folder + "/" + file). `params` holds the keys of the control's own group path followed by those of
// the layer's name (a tab set's outer group is left out), which is what settings written on the group
// are read from; `own` holds the layer name's keys alone, which is what the kinds find their pictures by.
struct ControlLayer {
    PsdLayer layer;
    ParamList params;
    ParamList own;
};

using ControlLayers = std::vector<ControlLayer>;

// The first layer visible in the document whose own name carries `key` (with `value` among its values
// when one is given); none when no visible layer does. The group's keys are left out: the key naming the
// control's kind ("slider", "canvas", "label") would otherwise match every layer of the group.
const ControlLayer* findControlLayer(const ControlLayers& layers, std::string_view key,
                                     std::string_view value = {});
