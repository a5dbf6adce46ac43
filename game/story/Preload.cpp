#include "game/story/Preload.h"

#include "engine/render/BGLoader.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace RUV {
namespace {

// Process-wide, like the loader it holds handles of: a resumed story refills it before the first step
// and every run empties it at its end. Main thread only.
std::vector<Kest3::Picture*>& preloadList() {
    static std::vector<Kest3::Picture*> list;
    return list;
}

// Handles requested with "forever": held for the whole process, never released.
std::vector<Kest3::Picture*>& keptForever() {
    static std::vector<Kest3::Picture*> list;
    return list;
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

constexpr int32_t kPreloadPriority = 100;

} // namespace

void PreloadFolders(const ParamList& line, bool wide) {
    const std::vector<std::string>* folders = line.values("PreLoad");
    if (!folders) return;
    const bool forever = line.has("forever");
    for (const std::string& folder : *folders) {
        if (folder.empty()) break;
        for (const std::string& path : PreloadPicturePaths(folder, wide)) {
            Kest3::Picture* picture = Kest3::BGLoader_kest3::Instance().GetImage(path, kPreloadPriority);
            if (picture) (forever ? keptForever() : preloadList()).push_back(picture);
        }
    }
}

std::vector<std::string> PreloadPicturePaths(const std::string& folder, bool wide) {
    PsdLayerList layers;
    layers.read(wide ? folder + "_169" : folder);
    std::vector<std::string> paths;
    paths.reserve(layers.layers.size());
    for (const PsdLayer& layer : layers.layers) paths.push_back(lowerAscii(folder + "/" + layer.file));
    return paths;
}

void ReleasePreloads() {
    for (Kest3::Picture*& picture : preloadList()) Kest3::BGLoader_kest3::Instance().ReleaseImage(picture);
    preloadList().clear();
}

std::size_t PreloadCount() { return preloadList().size(); }

std::size_t KeptForeverCount() { return keptForever().size(); }

} // namespace RUV
