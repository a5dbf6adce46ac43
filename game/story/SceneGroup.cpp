#include "game/scene/Adventure.h"
#include "game/story/StoryRegistry.h"

namespace RUV {

// The hidden-object scene opens minigames through the minigame table, and dialogs through this
// registry's "RunDialog" item, which is registered after the scene group and found when needed.
void StoryRegistry::registerScene() {
    registerStep("RunAdventure", std::make_unique<Adventure>(&minigames_, [this] { return find("RunDialog"); }));
}

} // namespace RUV
