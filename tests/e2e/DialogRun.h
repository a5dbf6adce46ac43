#pragma once
#include <string>

#include "Playthrough.h"

namespace qfe2e {

// Watches the demo's talk on the pier, as the story runs it and as the lamp room's logbook does from
// inside the scene: the keeper's portrait comes in and his line shows whole in the dialog's text box;
// in full screen the game's cursor is drawn too. Returns an error text, empty once all was seen.
std::string watchPierTalk(Session& s);

} // namespace qfe2e
