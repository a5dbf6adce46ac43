#include <gtest/gtest.h>

#include <string>

#include "game/minigame/RegisterMinigames.h"
#include "game/story/StoryRegistry.h"
#include "support/CaptureStdout.h"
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
        EXPECT_EQ(step->stepKind(line), RUV::IGameItem::SceneLike) << name;
    }
}

TEST(MinigameRegistration, AMinigameNotBuiltYetSaysSoAndLetsTheStoryGoOn) {
    RUV::StoryRegistry registry;
    RUV::Minigame::RegisterMinigames(registry);
    RUV::IGameItem& pending = *registry.find("RunSkradanie2");
    qftest::CaptureStdout capture;
    RUV::IGameItem::StartArgs args;
    args.main = "MG_cameras";
    pending.start(args);
    EXPECT_TRUE(pending.isFinished());
    EXPECT_FALSE(pending.leaveRequested());
    pending.destroy();
    EXPECT_NE(capture.text().find("[MINIGAME] Skradanie2 (MG_cameras) is not available in this build"), std::string::npos);
}
