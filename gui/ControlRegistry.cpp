#include "gui/ControlRegistry.h"

#include "gui/ControlKinds.h"
#include "ximage/ParamList.h"

namespace ControlRegistry {

std::string kindOf(const ParamList& params) {
    // kNames is sorted, so the last present name is the last alphabetically.
    std::string kind;
    for (std::string_view name : kNames)
        if (params.has(name)) kind = std::string(name);
    return kind;
}

const Super_Control::Sub_Controll* prototype(std::string_view kind) {
    for (const ControlKind& entry : controlKinds())
        if (entry.name == kind) return entry.prototype;
    return nullptr;
}

const Super_Control::Sub_Controll& layerPrototype() { return layerKind(); }

} // namespace ControlRegistry
