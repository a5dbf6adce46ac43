#include <set>

#include "check/Checks.h"
#include "check/Context.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneLayer.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {
namespace {

// The interface folder and its wide twin: the display mode picks one, so both must carry the face.
std::vector<std::string> interfaceVariants(Context& context, const std::string& interfaceFolder) {
    std::vector<std::string> folders = {interfaceFolder};
    if (context.lookup.find(interfaceFolder + "_169/layers_PK.txt").found) folders.push_back(interfaceFolder + "_169");
    return folders;
}

std::set<std::string> faceNames(Context& context, const std::string& folder, bool withPersons) {
    std::set<std::string> names;
    for (const PsdLayer& layer : context.layers(folder)->layers) {
        if (layer.visible == 0) continue;
        const RUV::InterfaceLayer element = RUV::ClassifyInterfaceLayer(RUV::SceneLayerParams(layer));
        if (element.what != RUV::InterfaceLayer::Element) continue;
        if (element.kind == RUV::ElementKind::Portrait || (withPersons && element.kind == RUV::ElementKind::Person))
            names.insert(element.name);
    }
    return names;
}

// Reports `name` for each variant of the interface that has no face of that name.
void checkFace(Context& context, const std::string& interfaceFolder, const std::string& name, const Where& where,
               bool withPersons, const std::string& reason) {
    // A line without a speaker keeps the portrait shown before it.
    if (name.empty()) return;
    for (const std::string& folder : interfaceVariants(context, interfaceFolder))
        if (!faceNames(context, folder, withPersons).count(name))
            context.report.problem(where.kind, where.file, where.at, reason + folder);
}

} // namespace

void CheckPortrait(Context& context, const std::string& interfaceFolder, const std::string& name, const Where& where) {
    checkFace(context, interfaceFolder, name, where, false, "portrait `" + name + "` is no portait layer of ");
}

void CheckSpeaker(Context& context, const std::string& interfaceFolder, const std::string& name, const Where& where) {
    checkFace(context, interfaceFolder, name, where, true, "speaker `" + name + "` has no portait or person layer in ");
}

} // namespace QuenfoldCheck
