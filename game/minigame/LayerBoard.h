#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ximage/PsdLayerList.h"
#include "ximage/XImage.h"

class ParamList;

namespace RUV {
class ILoading;
class SceneObject;
}

namespace RUV::Minigame {

// The board of a minigame built from one art folder's layer list: one element slot per layer, in layer
// order, empty for invisible layers, for the layers an animation consumed and for layers that make no
// element; and the set that owns the board's animations.
class LayerBoard {
public:
    enum class ProgressRule {
        Every100Ms,     // a report once more than 100 ms passed since the last one
        EveryFifthLayer // a report at every layer index that is a multiple of five
    };
    struct BuildOptions {
        std::string folder;
        // The sound group an "xi" layer's sounds are registered in while it builds.
        std::string animationSoundGroup;
        int animationKind = 0; // element kind of "xi" layers
        ILoading* loading = nullptr;
        ProgressRule progress = ProgressRule::Every100Ms;
    };
    // The element of a visible layer without "xi" (its name and group path parsed into `params`), or
    // none. The board loads it with the folder.
    using ElementMaker =
        std::function<std::unique_ptr<SceneObject>(int index, const PsdLayer& layer, const ParamList& params)>;

    LayerBoard();
    ~LayerBoard();

    // Reads the folder's layer list; false (and an empty board) when it lists no layer.
    bool read(const std::string& folder);
    void build(const BuildOptions& options, const ElementMaker& makeElement);
    // Destroys every element and animation; the board is empty again.
    void clear();

    const PsdLayerList& layers() const { return layers_; }
    std::vector<std::unique_ptr<SceneObject>>& slots() { return slots_; }
    const std::vector<std::unique_ptr<SceneObject>>& slots() const { return slots_; }
    XImageSet& animations() { return animations_; }

private:
    PsdLayerList layers_;
    std::vector<std::unique_ptr<SceneObject>> slots_;
    XImageSet animations_;
};

} // namespace RUV::Minigame
