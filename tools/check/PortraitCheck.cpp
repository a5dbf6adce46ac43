#include <set>

#include "check/Checks.h"
#include "check/Context.h"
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
        const ParamList params = RUV::SceneLayerParams(layer);
        if (params.has("portait")) names.insert(params.get("portait"));
        if (withPersons && params.has("person")) names.insert(params.get("person"));
    }
    return names;
}

} // namespace

void CheckPortrait(Context& context, const std::string& interfaceFolder, const std::string& name, const Where& where) {
    if (name.empty()) return;
    for (const std::string& folder : interfaceVariants(context, interfaceFolder))
        if (!faceNames(context, folder, false).count(name))
            context.report.problem(where.kind, where.file, where.at,
                                   "portrait `" + name + "` is no portait layer of " + folder);
}

void CheckSpeaker(Context& context, const std::string& interfaceFolder, const std::string& name, const Where& where) {
    // A line without a speaker keeps the portrait shown before it.
    if (name.empty()) return;
    for (const std::string& folder : interfaceVariants(context, interfaceFolder))
        if (!faceNames(context, folder, true).count(name))
            context.report.problem(where.kind, where.file, where.at,
                                   "speaker `" + name + "` has no portait or person layer in " + folder);
}

} // namespace QuenfoldCheck
