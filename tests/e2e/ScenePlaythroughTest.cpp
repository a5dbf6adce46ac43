// The demo's hidden-object scene played from outside: the real program in a real window, driven by the
// X server's pointer, every object found at the middle of its layer in the demo's own layer lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "DemoFiles.h"
#include "MenuLayout.h"
#include "MenuStages.h"
#include "Playthrough.h"
#include "SaveFileBytes.h"
#include "SceneRun.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using qfe2e::Session;
using qfe2e::Stage;

// The demo's story cut to its scene and one timed text after it, so that the scene's stages end quickly.
void keepSceneStep(const qftest::TempDir& dir) {
    const std::string text = qfe2e::readBytes(dir.path() / "Data" / "game.txt");
    const size_t at = text.find("<RunAdventure=");
    ASSERT_NE(at, std::string::npos);
    const std::string scene = text.substr(at, text.find('\n', at) - at + 1);
    dir.write("Data/game.txt", scene + "<RunText=calm Time=1500 AllowClick>\n");
}

std::string storedStepIs(Session& s, int32_t want) {
    const int32_t stored = qfe2e::saveInt(qfe2e::readBytes(s.workDir / qfe2e::kSaveFile), 16);
    return stored == want ? std::string() : "the stored step value is " + std::to_string(stored) + "\n";
}

TEST(ScenePlaythrough, LeaveThroughThePopupThenContinueAndFindEverything) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    qftest::TempDir dir;
    std::string failure;
    ASSERT_TRUE(qfe2e::buildDemo(dir.path(), failure)) << failure;
    keepSceneStep(dir);
    const qfe2e::SeedProfile slots[3] = {{"Tester", 0}, {}, {}};
    dir.write(qfe2e::kSaveFile, qfe2e::encodeSave(slots, {.currentProfile = 0}));
    qfe2e::MenuLayout layout(dir.path());

    Session session;
    const std::string problem = qfe2e::startGame(session, dir.path());
    ASSERT_TRUE(problem.empty()) << problem;

    std::vector<Stage> stages;
    Stage menus;
    menus.name = "the start screen of the seeded profile";
    menus.pixels = {qfe2e::probe(layout, "start")};
    stages.push_back(menus);

    Stage leave;
    leave.name = "the scene's popup returns to the menus with the scene kept as the place to continue";
    leave.action = [&layout](Session& s) -> std::string {
        const size_t from = s.game.output().size();
        if (std::string problem = qfe2e::clickControl(s, layout, "start", "game"); !problem.empty()) return problem;
        return qfe2e::leaveDemoScene(s, from);
    };
    leave.consoleLines = {"____psdPath before totalscreens etc: Lighthouse", "PO WYJSCIU SAVE LOCATION:"};
    leave.pixels = {qfe2e::probe(layout, "start")};
    leave.check = [](Session& s) { return storedStepIs(s, 0); };
    leave.timeout = 60s;
    stages.push_back(leave);

    Stage play;
    play.name = "continue replays the scene; finding everything moves the story on to its end";
    play.action = [&layout](Session& s) -> std::string {
        const size_t from = s.game.output().size();
        if (std::string problem = qfe2e::clickControl(s, layout, "start", "game"); !problem.empty()) return problem;
        if (std::string problem = qfe2e::playDemoScene(s, from); !problem.empty()) return problem;
        return qfe2e::pollUntil(
            [&]() -> std::string {
                if (s.game.output().find("PO WYJSCIU SAVE LOCATION:", from) != std::string::npos) return {};
                s.click(512, 384);
                return "the story did not return to the menus\n";
            },
            30s);
    };
    play.consoleLines = {"____psdPath before totalscreens etc: Lighthouse", "\n Activate 2 \n",
                         "[DESTROY] destroying group: data/Lighthouse", "-------- Saved line 1!",
                         "PO WYJSCIU SAVE LOCATION:"};
    play.pixels = {qfe2e::probe(layout, "start")};
    play.timeout = 150s;
    stages.push_back(play);

    Stage close;
    close.name = "closing the window ends the game with status 0";
    close.action = [](Session& s) -> std::string {
        return s.window.requestClose() ? std::string() : "the close request could not be sent\n";
    };
    close.check = [](Session& s) { return qfe2e::exitedWith(s, 0); };
    stages.push_back(close);

    const std::string report = qfe2e::runStages(session, stages, qfe2e::binaryDir() + "/tests/e2e/failures");
    EXPECT_TRUE(report.empty()) << report;
}

} // namespace
