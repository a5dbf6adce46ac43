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
#include "support/BuiltDemo.h"

namespace {

using namespace std::chrono_literals;
using qfe2e::Session;
using qfe2e::Stage;

// The demo's story cut to its scene and one timed text after it, so that the scene's stages end quickly.
void keepSceneStep(const qftest::TempDir& dir) {
    // Leaves game.txt holding only the first <RunAdventure= line plus a 1.5 s clickable text.
    // After the scene ends, the story reaches its end quickly.
    const std::string text = qfe2e::readBytes(dir.path() / "Data" / "game.txt");
    const size_t at = text.find("<RunAdventure=");
    ASSERT_NE(at, std::string::npos);
    // The count includes the newline, so the appended text starts on a line of its own.
    const std::string scene = text.substr(at, text.find('\n', at) - at + 1);
    dir.write("Data/game.txt", scene + "<RunText=calm Time=1500 AllowClick>\n");
}

std::string storedStepIs(Session& s, int32_t want) {
    // Offset 16 is slot 0's step value, the first slot's int after its 15 name bytes and flag
    // byte.
    const int32_t stored = qfe2e::saveInt(qfe2e::readBytes(s.workDir / qfe2e::kSaveFile), 16);
    return stored == want ? std::string() : "the stored step value is " + std::to_string(stored) + "\n";
}

TEST(ScenePlaythrough, LeaveThroughThePopupThenContinueAndFindEverything) {
    // The game needs a real window that xdotool can drive, so the test is skipped without an X
    // display rather than failed.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    qftest::TempDir dir;
    const std::string failure = qftest::copyBuiltDemo(dir.path());
    ASSERT_TRUE(failure.empty()) << failure;
    keepSceneStep(dir);
    qfe2e::MenuLayout layout(dir.path());
    Session session;
    const std::string problem = qfe2e::startAsTester(session, dir.path(), 0);
    ASSERT_TRUE(problem.empty()) << problem;

    std::vector<Stage> stages = {qfe2e::startScreenStage(layout)};

    Stage leave;
    leave.name = "the scene's popup returns to the menus with the scene kept as the place to continue";
    leave.action = [&layout](Session& s) -> std::string {
        // Console length taken before the click, so the scene's lines are searched only in output
        // it caused.
        const size_t from = s.game.output().size();
        if (std::string problem = qfe2e::clickControl(s, layout, "start", "game"); !problem.empty()) return problem;
        return qfe2e::leaveDemoScene(s, from);
    };
    leave.consoleLines = {"____psdPath before totalscreens etc: Lighthouse", "PO WYJSCIU SAVE LOCATION:"};
    leave.pixels = qfe2e::screenShown(layout, "start");
    // Leaving through the popup must leave slot 0's step at 0, so continuing replays the same
    // scene.
    leave.check = [](Session& s) { return storedStepIs(s, 0); };
    leave.timeout = 60s;
    stages.push_back(leave);

    Stage play;
    play.name = "continue replays the scene; finding everything moves the story on to its end";
    play.action = [&layout](Session& s) -> std::string {
        const size_t from = s.game.output().size();
        if (std::string problem = qfe2e::clickControl(s, layout, "start", "game"); !problem.empty()) return problem;
        if (std::string problem = qfe2e::playDemoScene(s, from); !problem.empty()) return problem;
        // After the scene, each poll that has not yet seen the return line clicks the window at
        // (512, 384). The clickable timed text from keepSceneStep can then give way early instead
        // of waiting out its time.
        return qfe2e::pollUntil(
            [&]() -> std::string {
                if (s.game.output().find("PO WYJSCIU SAVE LOCATION:", from) != std::string::npos) return {};
                s.click(512, 384);
                return "the story did not return to the menus\n";
            },
            30s);
    };
    // Expected in this order: the scene loading, the stairs' second activation, the scene torn
    // down, the story saving its next line, and the menus again.
    play.consoleLines = {"____psdPath before totalscreens etc: Lighthouse", "\n Activate 2 \n",
                         "[DESTROY] destroying group: data/Lighthouse", "-------- Saved line 1!",
                         "PO WYJSCIU SAVE LOCATION:"};
    play.pixels = qfe2e::screenShown(layout, "start");
    // The longest limit, because this stage plays the whole scene with its chest lock, grille and
    // talk nested inside.
    play.timeout = 150s;
    stages.push_back(play);

    // Closing the window comes last, after both scene stages have run in order.
    stages.push_back(qfe2e::closeWindowStage());

    const std::string report = qfe2e::runStages(session, stages, qfe2e::binaryDir() + "/tests/e2e/failures");
    EXPECT_TRUE(report.empty()) << report;
}

} // namespace
