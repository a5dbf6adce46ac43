// Scenes as story steps: the story runner plays "RunAdventure" lines with real input arriving through
// the engine's event queue while it runs its own frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "content/Files.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceEvents.h"
#include "engine/platform/Input.h"
#include "game/Loading.h"
#include "game/SaveFormat.h"
#include "game/story/StoryRegistry.h"
#include "support/CaptureStdout.h"

using namespace qfcontent;
using namespace scenetest;

namespace {

constexpr Argb kRed = argb(255, 200, 40, 40), kGrey = argb(255, 90, 90, 90);

// The position the runner hands over after every step, kept in memory like the profile keeps it.
class PositionRecord : public RUV::ISaveFormat {
public:
    void load(int32_t& stepValue, int32_t& playTime) override {
        stepValue = resumeAt;
        playTime = 0;
    }
    void save(int32_t completedStep, int32_t, int32_t finished) override { saves.push_back({completedStep, finished}); }

    struct Save {
        int step, finished;
        bool operator==(const Save&) const = default;
    };
    int resumeAt = 0;
    std::vector<Save> saves;
};

// Pointer presses stamped `ms` after now: the runner's own pump applies them when their time comes.
void scheduleClick(int64_t ms, int x, int y) {
    for (const auto& [kind, at] : {std::pair{Kest3::DeviceButtonDown, ms}, std::pair{Kest3::DeviceButtonUp, ms + 100}}) {
        Kest3::DeviceEvent e;
        e.kind = kind;
        e.time = Kest3::TimeMicros() + static_cast<uint64_t>(at) * 1000;
        e.x = x;
        e.y = y;
        e.buttons = 1;
        Kest3::QueueDeviceEvent(e);
    }
}

void writeStory() {
    for (const char* name : {"a", "b"}) {
        ArtFolder f(1024, 768);
        f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
        f.addLayer("coin.png", "<tofind=coin>", 400, 200, solid(100, 100, kRed));
        f.addLayer("end.png", "<actions=end start=all_collected endscene>", 0, 0, solid(1, 1, 0));
        writeFolder(f, std::string("data/story/") + name);
    }
    ASSERT_TRUE(writeFile("Data/scenes.txt", "<RunAdventure=story/a Interface=ui>\n<RunAdventure=story/b Interface=ui>\n"));
}

std::string runStory(RUV::StoryRegistry& registry) {
    qftest::CaptureStdout out;
    registry.run("Data/scenes.txt", false, RUV::Loading::BlankScreen(), RUV::Loading::BlankScreen());
    return out.text();
}

TEST(SceneStory, AFinishedSceneMovesTheStoryOnAndLeavingKeepsThePlaceToContinue) {
    writeStory();
    RUV::StoryRegistry registry;
    registry.registerScene();
    PositionRecord position;
    registry.attachSaveRecord(&position);
    Kest3::ResetInputForTesting();

    // Scene a: its one coin ends it. Scene b: the menu button, then "yes" in the leave popup.
    scheduleClick(2000, 450, 250);
    scheduleClick(6000, kMenuButtonX, kMenuButtonY);
    scheduleClick(8000, kYesX, kYesY);
    std::string text = runStory(registry);
    EXPECT_NE(text.find("____psdPath before totalscreens etc: story/a\n"), std::string::npos);
    EXPECT_NE(text.find("____psdPath before totalscreens etc: story/b\n"), std::string::npos);
    EXPECT_EQ(position.saves, (std::vector<PositionRecord::Save>{{0, 0}, {1, 0}}))
        << "saved after the finished scene, and at the scene the player left";

    // "Continue" from the scene left: that scene plays again, the one before it does not.
    position.resumeAt = 1;
    position.saves.clear();
    Kest3::ResetInputForTesting();
    scheduleClick(3000, 450, 250);
    text = runStory(registry);
    EXPECT_EQ(text.find("____psdPath before totalscreens etc: story/a\n"), std::string::npos);
    EXPECT_NE(text.find("____psdPath before totalscreens etc: story/b\n"), std::string::npos);
    EXPECT_EQ(position.saves, (std::vector<PositionRecord::Save>{{0, 1}})) << "the story's end";
}

} // namespace
