#include "game/minigame/RegisterMinigames.h"

#include <memory>

#include "game/minigame/PendingMinigame.h"
#include "game/story/StoryRegistry.h"

namespace RUV::Minigame {

void RegisterMinigames(StoryRegistry& registry) {
    // The order is the registration order the story files were written against.
    static const char* const kNames[] = {"Waga",     "Sztaby",     "Monitory", "Skradanie2",
                                         "Skradanie", "Sequence",  "Kurz",     "Mastermind",
                                         "Puzzle",   "Mikstury",   "Checkers", "Circles"};
    for (const char* name : kNames) registry.registerMinigame(name, std::make_unique<PendingMinigame>(name));
}

} // namespace RUV::Minigame
