#include "game/story/StoryRegistry.h"

namespace RUV {

// The hidden-object scene, "RunAdventure", is entered here with the minigame table once the scene
// library provides `RUV::Adventure`; until then a "RunAdventure" line is reported and skipped.
void StoryRegistry::registerScene() {}

} // namespace RUV
