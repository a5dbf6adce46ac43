// The demo game played from outside, as a player would: the real program in a real window on the test's
// X display, driven by mouse and keys, judged by screenshots, console lines and the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "BalanceStages.h"
#include "DemoFiles.h"
#include "MenuLayout.h"
#include "MenuStages.h"
#include "MinigameStages.h"
#include "Playthrough.h"
#include "SaveFileBytes.h"
#include "ScreenMinigameStages.h"
#include "support/TempDir.h"
#include "support/BuiltDemo.h"

namespace {

using namespace std::chrono_literals;
using qfe2e::Session;
using qfe2e::SeedProfile;
using qfe2e::Stage;

std::string binaryDir() {
    const char* dir = std::getenv("QF_BINARY_DIR");
    return dir ? dir : ".";
}

// The playthrough, stage by stage. Later features add their stages where the player meets them.
std::vector<Stage> playthroughStages() {
    std::vector<Stage> stages;

    Stage startup;
    startup.name = "start-up opens the sound device, then the renderer";
    startup.consoleLines = {"Using device:", "OpenAL: created 64 sources", "RENDER PARAMETERS: NO_VSYNC"};
    stages.push_back(startup);

    Stage window;
    window.name = "the game window opens";
    window.check = [](Session& s) -> std::string {
        std::string problems;
        if (s.window.title() != "Quenfold") problems += "title is \"" + s.window.title() + "\"\n";
        if (s.window.wmClass() != "KEST2LINUX") problems += "window class is \"" + s.window.wmClass() + "\"\n";
        auto size = s.window.size();
        if (!size || *size != std::make_pair(1024, 768))
            problems += "client area is not 1024 x 768\n";
        return problems;
    };
    stages.push_back(window);

    Stage frame;
    frame.name = "the whole window can be seen";
    frame.check = [](Session& s) -> std::string {
        auto shot = s.window.capture();
        if (!shot) return "no screenshot of the window\n";
        if (shot->width != 1024 || shot->height != 768) return "screenshot is not 1024 x 768\n";
        return {};
    };
    stages.push_back(frame);

    Stage fidget;
    fidget.name = "clicks and keys while the game starts";
    fidget.action = [](Session& s) -> std::string {
        if (!s.click(512, 384) || !s.click(20, 20) || !s.pressKey("space") || !s.pressKey("Escape"))
            return "xdotool could not send input\n";
        return {};
    };
    fidget.check = [](Session& s) -> std::string {
        std::this_thread::sleep_for(500ms);
        return s.game.running() ? std::string() : "the game ended after a few clicks\n";
    };
    stages.push_back(fidget);

    Stage close;
    close.name = "closing the window ends the game cleanly";
    close.action = [](Session& s) -> std::string {
        return s.window.requestClose() ? std::string() : "the close request could not be sent\n";
    };
    close.check = [](Session& s) -> std::string {
        auto status = s.game.waitForExit(20s);
        if (!status) return "the game did not exit by itself\n";
        if (*status != 0) return "exit status " + std::to_string(*status) + "\n";
        // No profile was chosen, created or deleted: the save file is as it was seeded.
        SeedProfile none[3] = {};
        if (qfe2e::readBytes(s.workDir / qfe2e::kSaveFile) != qfe2e::encodeSave(none, {}))
            return "the save file changed\n";
        return {};
    };
    stages.push_back(close);
    return stages;
}

TEST(Playthrough, DemoGameFromStartToClose) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    qftest::TempDir dir;
    const std::string failure = qftest::copyBuiltDemo(dir.path());
    ASSERT_TRUE(failure.empty()) << failure;
    // Windowed: without a save file the game starts in full screen, where the pointer is captured.
    SeedProfile none[3] = {};
    dir.write(qfe2e::kSaveFile, qfe2e::encodeSave(none, {}));

    Session session;
    session.workDir = dir.path();
    ASSERT_TRUE(session.window.displayOpen()) << "cannot open the X display " << std::getenv("DISPLAY");
    ASSERT_TRUE(session.game.start(binaryDir() + "/app/quenfold", dir.str(), {}));
    // Waits in short slices so that a game that ends early fails at once, with its console output.
    bool found = false;
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         !found && session.game.running() && std::chrono::steady_clock::now() < deadline;)
        found = session.window.waitFor("Quenfold", session.game.pid(), 250ms);
    ASSERT_TRUE(found) << "no window titled Quenfold appeared; game " << session.game.endDescription() << "\n--- console ---\n"
        << session.game.output();

    std::string report = qfe2e::runStages(session, playthroughStages(), binaryDir() + "/tests/e2e/failures");
    EXPECT_TRUE(report.empty()) << report;
}

// Keeps the story up to line `last` (0-based) and ends it in a long title card, so that the place saved
// after the last step played stays put while the test reads it.
void endStoryAfterLine(const qftest::TempDir& dir, int last) {
    const std::string story = qfe2e::readBytes(dir.path() / "Data" / "game.txt");
    size_t end = 0;
    for (int i = 0; i <= last && end < story.size(); ++i) {
        const size_t lineEnd = story.find('\n', end);
        end = lineEnd == std::string::npos ? story.size() : lineEnd + 1;
    }
    dir.write("Data/game.txt", story.substr(0, end) + "<RunText=calm Time=600000 AllowClick>\n");
}

// Plays the story from the line that runs `stepKey` (`where`, for the stage names), seeded as the
// profile's saved place, through the stages `stagesFrom` gives for that line, and closes the window.
void playFromLine(const std::string& stepKey, const std::string& where,
                  const std::function<std::vector<Stage>(int)>& stagesFrom) {
    qftest::TempDir dir;
    const std::string failure = qftest::copyBuiltDemo(dir.path());
    ASSERT_TRUE(failure.empty()) << failure;
    const std::string story = qfe2e::readBytes(dir.path() / "Data" / "game.txt");
    const size_t at = story.find(stepKey);
    ASSERT_NE(at, std::string::npos);
    const int line = int(std::count(story.begin(), story.begin() + std::ptrdiff_t(at), '\n'));
    std::vector<Stage> steps = stagesFrom(line);
    endStoryAfterLine(dir, line + int(steps.size()) - 1);
    qfe2e::MenuLayout layout(dir.path());
    Session session;
    const std::string problem = qfe2e::startAsTester(session, dir.path(), line);
    ASSERT_TRUE(problem.empty()) << problem;

    std::vector<Stage> stages = {qfe2e::startScreenStage(layout)};
    Stage resume;
    resume.name = "continue resumes at " + where;
    resume.action = [&layout](Session& s) { return qfe2e::clickControl(s, layout, "start", "game"); };
    resume.consoleLines = {"-------- Loaded line " + std::to_string(line) + "!"};
    resume.timeout = 30s;
    stages.push_back(resume);

    for (Stage& stage : steps) stages.push_back(std::move(stage));
    stages.push_back(qfe2e::closeWindowStage());

    const std::string report = qfe2e::runStages(session, stages, qfe2e::binaryDir() + "/tests/e2e/failures");
    EXPECT_TRUE(report.empty()) << report;
}

// The minigame steps, from the colour-code lock that follows the talk on the pier: a profile whose
// saved place is that line continues there.
TEST(Playthrough, MinigameStepsFromTheHarbourLockOn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    playFromLine("<RunMastermind=", "the harbour lock", qfe2e::minigameStages);
}

// The screen boards, from the cellar grille that follows the potion shelf.
TEST(Playthrough, ScreenBoardStepsFromTheGrilleOn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    playFromLine("<RunSztaby=", "the cellar grille", qfe2e::screenBoardStages);
}

// The balance and the two sneaking boards, from the balance that follows the keeper's things.
TEST(Playthrough, BalanceAndSneakingStepsFromTheScaleOn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    playFromLine("<RunWaga=", "the balance", qfe2e::balanceAndSneakStages);
}

} // namespace
