#pragma once
#include <cstddef>
#include <string>

#include "Playthrough.h"

namespace qfe2e {

// Plays the demo's hidden-object scene as a player would, once its first frame is on the console after
// `from`: every thing on the cliff clicked at the middle of its layer in the demo's own layer lists, the
// brass key taken from the bag to the tower door's keyhole, the keeper's line closed, the stairs up, the
// gem lock of the lamp room's chest and the grille behind its vent opened inside the scene, the talk
// on the pier that its logbook brings back, and the lamp room's things. Returns an error text, empty
// once the scene has ended.
std::string playDemoScene(Session& s, std::size_t from);
// Waits for the scene's first frame after `from`, then leaves it through its menu button and the
// popup's "yes". Returns an error text, empty once the answer was clicked.
std::string leaveDemoScene(Session& s, std::size_t from);

} // namespace qfe2e
