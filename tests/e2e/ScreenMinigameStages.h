#pragma once
#include <vector>

#include "Playthrough.h"

namespace qfe2e {

// The demo's switch-board steps as the player meets them after the potion shelf: the cellar grille
// (its help closed, the knobs that swing every bar pressed, the open window clicked) and the harbour
// master's safe (its help closed, the combination the help tells pressed key by key, the keys behind
// the door taken), each followed by the save file's step value moving past it. `grilleLine` is the
// index of the story line that runs the grille; the safe's line follows it.
std::vector<Stage> switchBoardStages(int grilleLine);

} // namespace qfe2e
