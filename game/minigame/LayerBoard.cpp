/*
 * Builds a minigame board from one folder's layer list. read loads the list, build walks it once
 * and creates an element per visible layer, and clear tears both down. Layers carrying "xi" become
 * animation elements whose animation is loaded into and kept by the board's own set. Every other
 * visible layer is handed to the caller's maker. The slot vector is sized to the layer count
 * before building, so a slot index is always its layer's index.
 */
#include "game/minigame/LayerBoard.h"

#include "engine/platform/Clock.h"
#include "game/Loading.h"
#include "game/scene/SceneLayer.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "ximage/ParamList.h"

namespace RUV::Minigame {

LayerBoard::LayerBoard() = default;
LayerBoard::~LayerBoard() = default;

bool LayerBoard::read(const std::string& folder) {
    // Starts from an empty list, so no layers of an earlier folder remain after reading.
    layers_ = PsdLayerList{};
    layers_.read(folder);
    return !layers_.layers.empty();
}

void LayerBoard::build(const BuildOptions& options, const ElementMaker& makeElement) {
    const int count = static_cast<int>(layers_.layers.size());
    slots_.clear();
    slots_.resize(layers_.layers.size());
    int64_t lastReport = Kest3::TimeMillis();
    // The index advances inside the body, because an animation load moves i on by itself.
    for (int i = 0; i < count;) {
        // Progress spans 35 to 99 percent over the layers; for example, layer 10 of 20 reports 35
        // + 10*65/20 = 67. The product is taken in 64 bits, and with no layers the loop never
        // runs, so nothing divides by zero.
        const int percent = 35 + static_cast<int>(static_cast<int64_t>(i) * 65 / count);
        if (options.loading && options.progress == ProgressRule::EveryFifthLayer && i % 5 == 0) {
            options.loading->progress(percent);
        } else if (options.loading && options.progress == ProgressRule::Every100Ms &&
                   Kest3::TimeMillis() - lastReport > 100) {
            lastReport = Kest3::TimeMillis();
            options.loading->progress(percent);
        }
        const PsdLayer& layer = layers_.layers[i];
        if (layer.visible == 0) {
            ++i;
            continue;
        }
        const ParamList params = SceneLayerParams(layer);
        if (params.has("xi")) {
            auto element = std::make_unique<SceneObject>(options.animationKind, params.get("xi"), params, layer,
                                                         ObjectFlag::Visible);
            // Kept before loadNext, which moves i past the layers it consumed; the element belongs
            // in the slot of its first layer.
            const int at = i;
            // The sound group is set only around this load, so the animation's sounds register
            // under it, and is cleared right after.
            CurrentSoundGroup() = options.animationSoundGroup;
            XImage* animation = animations_.loadNext(options.folder, layers_, i, &SoundManager::Instance().listener());
            CurrentSoundGroup().clear();
            if (animation) {
                element->attachSharedAnimation(animation);
                element->set(ObjectFlag::AnimRunning, animation->paused == 0);
            }
            element->load(options.folder);
            if (animation) animation->listener = &SoundManager::Instance().listener();
            slots_[at] = std::move(element);
            continue;
        }
        // A null element from the maker leaves the slot empty, and the index still moves to the
        // next layer.
        std::unique_ptr<SceneObject> element = makeElement(i, layer, params);
        if (element) {
            element->load(options.folder);
            slots_[i] = std::move(element);
        }
        ++i;
    }
}

void LayerBoard::clear() {
    // Elements only borrow the set's animations, so they go first.
    slots_.clear();
    animations_.clear();
}

} // namespace RUV::Minigame
