// The whole demo played in one run, as a new player meets it: the real program in a real window on the
// test's X display, a profile created, then every line of the story played to its end and the menus
// back, judged by screenshots, console lines and the save file after every step.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoFiles.h"
#include "MenuLayout.h"
#include "MenuStages.h"
#include "Playthrough.h"
#include "SaveFileBytes.h"
#include "StoryStages.h"
#include "support/BuiltDemo.h"
#include "support/TempDir.h"

namespace {

using qfe2e::Session;
using qfe2e::Stage;

TEST(WholeDemo, NewProfileToTheStorysEndAndBackAtTheMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    qftest::TempDir dir;
    const std::string failure = qftest::copyBuiltDemo(dir.path());
    ASSERT_TRUE(failure.empty()) << failure;
    // No profile yet, but windowed: in full screen the pointer is captured and absolute moves do not
    // reach the game.
    qfe2e::SeedProfile none[3] = {};
    dir.write(qfe2e::kSaveFile, qfe2e::encodeSave(none, {}));
    qfe2e::MenuLayout layout(dir.path());

    std::vector<Stage> stages = qfe2e::wholeDemoStages(layout, dir.path());
    stages.push_back(qfe2e::closeWindowStage());

    Session session;
    const std::string problem = qfe2e::startGame(session, dir.path());
    ASSERT_TRUE(problem.empty()) << problem;
    const std::string report = qfe2e::runStages(session, stages, qfe2e::binaryDir() + "/tests/e2e/failures");
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_EQ(qfe2e::missingContentLines(session.game.output()), "");
}

} // namespace
