#pragma once
#include <vector>

#include "Playthrough.h"

namespace qfe2e {

// The demo's last three minigame steps as the player meets them after the keeper's things: the balance
// (its help read, the figures set out so that both sides weigh the same by the weights the help tells,
// the bar pressed), then the watchman's yard and the stone passage crossed mark by mark while their
// danger signs show green, each followed by the save file's step value moving past it. `balanceLine`
// is the index of the story line that runs the balance; the two sneaking lines follow it.
std::vector<Stage> balanceAndSneakStages(int balanceLine);

} // namespace qfe2e
