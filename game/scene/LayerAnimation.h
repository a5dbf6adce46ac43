#pragma once
#include <string>

class PsdLayerList;
class XImage;
class XImageSet;

namespace RUV {

// Builds the animation that starts at layer `index` of an art folder, with the sound manager as its
// listener and `soundGroup` as the current sound group while it loads (its sounds register there).
// `index` moves past the animation's layers, and always by at least one, so a damaged layer never
// stops a walk over the list. None when the layers make no animation.
XImage* LoadLayerAnimation(XImageSet& set, const std::string& folder, const PsdLayerList& list, int& index,
                           const std::string& soundGroup);

} // namespace RUV
