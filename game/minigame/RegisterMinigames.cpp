#include "game/minigame/RegisterMinigames.h"

#include <memory>

#include "game/minigame/Checkers.h"
#include "game/minigame/Circles.h"
#include "game/minigame/Kurz.h"
#include "game/minigame/Mastermind.h"
#include "game/minigame/Monitory.h"
#include "game/minigame/Puzzle.h"
#include "game/minigame/Sequence.h"
#include "game/minigame/Skradanie.h"
#include "game/minigame/Skradanie2.h"
#include "game/minigame/Sztaby.h"
#include "game/minigame/Waga.h"
#include "game/story/StoryRegistry.h"

namespace RUV::Minigame {

void RegisterMinigames(StoryRegistry& registry) {
    // Story lines start a minigame as "Run" + its name and scenes open it by the bare name. Both tables
    // are keyed by name, so the order of this list carries no meaning.
    registry.registerMinigame("Waga", std::make_unique<Waga>());
    registry.registerMinigame("Sztaby", std::make_unique<Sztaby>());
    registry.registerMinigame("Monitory", std::make_unique<Monitory>());
    registry.registerMinigame("Skradanie2", std::make_unique<Skradanie2>());
    registry.registerMinigame("Skradanie", std::make_unique<Skradanie>());
    registry.registerMinigame("Sequence", std::make_unique<Sequence>());
    registry.registerMinigame("Kurz", std::make_unique<Kurz>());
    registry.registerMinigame("Mastermind", std::make_unique<Mastermind>());
    registry.registerMinigame("Puzzle", std::make_unique<Puzzle>());
    registry.registerMinigame("Mikstury", std::make_unique<Mikstury>());
    registry.registerMinigame("Checkers", std::make_unique<Checkers>());
    registry.registerMinigame("Circles", std::make_unique<Circles>());
}

} // namespace RUV::Minigame
