#pragma once

namespace RUV {
class StoryRegistry;
}

namespace RUV::Minigame {

// Enters the twelve minigames into the registry in their fixed order, each as "Run" + name in the
// step table and under the bare name in the minigame table. The front end passes this to
// `StoryRegistry::registerGroups`.
void RegisterMinigames(StoryRegistry& registry);

} // namespace RUV::Minigame
