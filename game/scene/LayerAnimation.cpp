/*
 * Sets the sound group while the animation loads and clears it right after, so only this
 * animation's sounds register under that group.
 */
#include "game/scene/LayerAnimation.h"

#include "game/sound/SoundManager.h"
#include "ximage/XImage.h"

namespace RUV {

XImage* LoadLayerAnimation(XImageSet& set, const std::string& folder, const PsdLayerList& list, int& index,
                           const std::string& soundGroup) {
    CurrentSoundGroup() = soundGroup;
    const int first = index;
    XImage* animation = set.loadNext(folder, list, index, &SoundManager::Instance().listener());
    CurrentSoundGroup().clear();
    // If the loader did not advance, the index is still moved one past the start.
    if (index <= first)
        index = first + 1;
    return animation;
}

} // namespace RUV
