/*
 * Registers the minigames into a fresh story registry and checks each listed name twice: as a step
 * named "Run" plus the name, and in the bare-name minigame table, where both lookups must return
 * the same instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/minigame/RegisterMinigames.h"
#include "game/story/StoryRegistry.h"
#include "ximage/ParamList.h"

namespace {

const char* const kNames[] = {"Waga",      "Sztaby",   "Monitory", "Skradanie2", "Skradanie", "Sequence",
                              "Kurz",      "Mastermind", "Puzzle", "Mikstury",   "Checkers",  "Circles"};

} // namespace

TEST(MinigameRegistration, AllTwelveUnderTheirStepAndBareNames) {
    RUV::StoryRegistry registry;
    RUV::Minigame::RegisterMinigames(registry);
    for (const char* name : kNames) {
        RUV::IGameItem* step = registry.find(std::string("Run") + name);
        ASSERT_NE(step, nullptr) << name;
        ASSERT_EQ(registry.minigames().count(name), 1u) << name;
        EXPECT_EQ(registry.minigames().at(name), step) << "one instance serves both tables: " << name;
        ParamList line;
        // The step kind is asked with an empty parameter line.
        EXPECT_EQ(step->stepKind(line), RUV::IGameItem::SceneLike) << name;
    }
}
