#include "game/minigame/RegisterMinigames.h"

#include <memory>
#include <string>

#include "game/minigame/Checkers.h"
#include "game/minigame/Circles.h"
#include "game/minigame/Kurz.h"
#include "game/minigame/Mastermind.h"
#include "game/minigame/Monitory.h"
#include "game/minigame/PendingMinigame.h"
#include "game/minigame/Puzzle.h"
#include "game/minigame/Sequence.h"
#include "game/minigame/Sztaby.h"
#include "game/minigame/Waga.h"
#include "game/story/StoryRegistry.h"

namespace RUV::Minigame {

namespace {

std::unique_ptr<IGameItem> makeMinigame(const std::string& name) {
    if (name == "Mastermind") return std::make_unique<Mastermind>();
    if (name == "Circles") return std::make_unique<Circles>();
    if (name == "Puzzle") return std::make_unique<Puzzle>();
    if (name == "Checkers") return std::make_unique<Checkers>();
    if (name == "Waga") return std::make_unique<Waga>();
    if (name == "Mikstury") return std::make_unique<Mikstury>();
    if (name == "Sztaby") return std::make_unique<Sztaby>();
    if (name == "Sequence") return std::make_unique<Sequence>();
    if (name == "Monitory") return std::make_unique<Monitory>();
    if (name == "Kurz") return std::make_unique<Kurz>();
    return std::make_unique<PendingMinigame>(name);
}

} // namespace

void RegisterMinigames(StoryRegistry& registry) {
    // The order is the registration order the story files were written against.
    static const char* const kNames[] = {"Waga",     "Sztaby",     "Monitory", "Skradanie2",
                                         "Skradanie", "Sequence",  "Kurz",     "Mastermind",
                                         "Puzzle",   "Mikstury",   "Checkers", "Circles"};
    for (const char* name : kNames) registry.registerMinigame(name, makeMinigame(name));
}

} // namespace RUV::Minigame
