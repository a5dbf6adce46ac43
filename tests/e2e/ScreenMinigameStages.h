#pragma once
#include <vector>

#include "Playthrough.h"

namespace qfe2e {

// The demo's screen-board steps as the player meets them after the potion shelf: the cellar grille
// (its help closed, the knobs that swing every bar pressed, the open window clicked), the harbour
// master's safe (the combination its help tells, the keys behind the door taken), the camera desk (the
// code its help tells, every camera stopped) and the keeper's things (a wrong pick, then the right
// ones), each followed by the save file's step value moving past it. `grilleLine` is the index of the
// story line that runs the grille; the other three follow it.
std::vector<Stage> screenBoardStages(int grilleLine);

// The cellar grille as a player opens it, from the story or from the lamp room's vent: its help closed,
// the knobs 1, 3 and 4 that swing every bar pressed, the open window behind clicked. An error text,
// empty once the window was clicked.
std::string playCellarGrille(Session& s);

} // namespace qfe2e
