#pragma once
#include <vector>

#include "Playthrough.h"

namespace qfe2e {

// The demo's two sneaking steps: the watchman's yard (its intro line closed) and the stone passage
// (its help closed), each crossed as a player does: wait until the danger sign turns green, click the
// next mark, and again, then the way out once she stands before it (in the passage only when the
// stones have stopped falling). Caught, the player closes the line and starts over. Each is followed
// by the save file's step value moving past it; `yardLine` is the index of the yard's story line, the
// passage's follows it.
std::vector<Stage> sneakStages(int yardLine);

} // namespace qfe2e
