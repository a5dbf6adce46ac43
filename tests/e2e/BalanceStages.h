#pragma once
#include <vector>

#include "Playthrough.h"

namespace qfe2e {

// The balance as the player meets it after the keeper's things: its help read, the figures set out so
// that both sides weigh the same by the weights the help tells, the bar pressed, then the save file's
// step value moving past it. `balanceLine` is the index of the story line that runs the balance.
std::vector<Stage> balanceStages(int balanceLine);

} // namespace qfe2e
