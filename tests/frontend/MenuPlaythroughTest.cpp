// The menus played from outside, as a player would: the real program in a copy of the demo game, in a
// real window on the test's X display, driven by mouse and keys, judged by screenshots, console lines
// and the save file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "CapturedPointer.h"
#include "DemoFiles.h"
#include "MenuLayout.h"
#include "MenuStages.h"
#include "Playthrough.h"
#include "SaveFileBytes.h"
#include "support/BuiltDemo.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using qfe2e::Session;
using qfe2e::Stage;

std::string binaryDir() {
    const char* dir = std::getenv("QF_BINARY_DIR");
    return dir ? dir : ".";
}

// The window as start-up opens it, then the menus' stages.
std::vector<Stage> menuPlaythrough(const qfe2e::MenuLayout& layout) {
    std::vector<Stage> stages;
    Stage window;
    window.name = "the game window opens at 1024 x 768";
    window.check = [](Session& s) -> std::string {
        auto size = s.window.size();
        return size && *size == std::make_pair(1024, 768) ? std::string() : "client area is not 1024 x 768\n";
    };
    stages.push_back(window);
    for (Stage& stage : qfe2e::newProfileStages(layout)) stages.push_back(std::move(stage));
    for (Stage& stage : qfe2e::menuStages(layout)) stages.push_back(std::move(stage));

    Stage close;
    close.name = "closing the window ends the game with status 0";
    close.action = [](Session& s) -> std::string {
        return s.window.requestClose() ? std::string() : "the close request could not be sent\n";
    };
    close.check = [](Session& s) { return qfe2e::exitedWith(s, 0); };
    stages.push_back(close);
    return stages;
}

// Starts the game in `dir` and waits for its window; an error text when none appears.
std::string startGame(Session& session, const qftest::TempDir& dir) {
    session.workDir = dir.path();
    if (!session.window.displayOpen()) return "cannot open the X display";
    if (!session.game.start(binaryDir() + "/app/quenfold", dir.str(), {})) return "the game could not be started";
    // Waits in short slices so that a game that ends early fails at once, with its console output.
    bool found = false;
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         !found && session.game.running() && std::chrono::steady_clock::now() < deadline;)
        found = session.window.waitFor("Quenfold", session.game.pid(), 250ms);
    if (found) return {};
    return "no window titled Quenfold appeared; game " + session.game.endDescription() + "\n--- console ---\n" +
           session.game.output();
}

// The demo's story with its command steps only: scenes, dialogs and minigames are played by their own
// stages, and the menus' stages need a story that a few clicks take to its end.
void keepCommandSteps(const qftest::TempDir& dir) {
    static const std::set<std::string> kCommands = {"SetBackground", "RunMusic", "StopMusic", "PreLoad", "UnLoad",
                                                    "RunText",       "RunSound", "RunImage",  "EndGame"};
    std::string text = qfe2e::readBytes(dir.path() / "Data" / "game.txt"), kept;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        size_t open = line.find('<');
        std::string step =
            open == std::string::npos ? "" : line.substr(open + 1, line.find_first_of("= >", open + 1) - open - 1);
        if (kCommands.count(step)) kept += line;
        at = end;
    }
    dir.write("Data/game.txt", kept);
}

void seedSave(const qftest::TempDir& dir, const qfe2e::SeedProfile (&slots)[3], const qfe2e::SeedOptions& options) {
    dir.write(qfe2e::kSaveFile, qfe2e::encodeSave(slots, options));
}

// A fresh copy of the demo game for each case.
class MenuPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
        const std::string failure = qftest::copyBuiltDemo(dir.path());
        ASSERT_TRUE(failure.empty()) << failure;
    }
    qftest::TempDir dir;
};

TEST_F(MenuPlaythrough, NewProfileCreditsOptionsStoryDeleteAndClose) {
    keepCommandSteps(dir);
    // No profile yet, but windowed: without any save file the game starts in full screen, where the
    // pointer is captured and absolute moves do not reach the menus.
    seedSave(dir, {{}, {}, {}}, {});
    qfe2e::MenuLayout layout(dir.path());

    Session session;
    std::string problem = startGame(session, dir);
    ASSERT_TRUE(problem.empty()) << problem;
    std::string report = qfe2e::runStages(session, menuPlaythrough(layout), binaryDir() + "/tests/frontend/failures");
    EXPECT_TRUE(report.empty()) << report;
}

TEST_F(MenuPlaythrough, WideSaveStartsWideAndStartExitEndsTheGame) {
    seedSave(dir, {{"Wide", 2}, {}, {}}, {.displayMode = 2, .currentProfile = 0});
    qfe2e::MenuLayout layout(dir.path());

    Session session;
    std::string problem = startGame(session, dir);
    ASSERT_TRUE(problem.empty()) << problem;
    Stage wide;
    wide.name = "a save file in display mode 2 starts at 1024 x 576 on the start screen";
    wide.pixels = qfe2e::screenShown(layout, "start", 576);
    wide.check = [](Session& s) { return qfe2e::windowSizeIs(s, 1024, 576); };
    Stage exit;
    exit.name = "start/exit ends the game with status 0";
    exit.action = [&layout](Session& s) { return qfe2e::clickControl(s, layout, "start", "exit", "normal", 576); };
    exit.check = [](Session& s) { return qfe2e::exitedWith(s, 0); };
    std::string report = qfe2e::runStages(session, {wide, exit}, binaryDir() + "/tests/frontend/failures");
    EXPECT_TRUE(report.empty()) << report;
}

// Whether menu screen `screen`, laid out for the logical 1024 x 768 picture, is drawn stretched over the
// window's whole client area, whatever size the window ended up.
std::function<std::string(Session&)> fillsTheWindow(const qfe2e::MenuLayout& layout, const std::string& screen) {
    return [&layout, screen](Session& s) -> std::string {
        const std::vector<qfe2e::PixelExpectation> logical = qfe2e::screenShown(layout, screen);
        return qfe2e::pollUntil(
            [&]() -> std::string {
                const auto shot = s.window.capture();
                if (!shot) return "no screenshot\n";
                std::string problems;
                for (const qfe2e::PixelExpectation& p : logical) {
                    const int x = p.x * shot->width / 1024, y = p.y * shot->height / 768;
                    if (qfe2e::coloursClose(shot->pixel(x, y), p.rgb, 30) == p.differs)
                        problems += "  " + p.what + " not seen at (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") of a " + std::to_string(shot->width) + " x " + std::to_string(shot->height) +
                                    " window\n";
                }
                return problems;
            },
            15s);
    };
}

// README's first command on a machine without a desktop: no save file, so full screen, on an X server
// with no window manager. The profile list fills the window, whatever size the window ended up, and a
// click lands on what is drawn under the game's cursor.
TEST_F(MenuPlaythrough, FullScreenOnABareServerFillsTheWindowWithTheMenus) {
    qfe2e::MenuLayout layout(dir.path());
    Session session;
    std::string problem = startGame(session, dir);
    ASSERT_TRUE(problem.empty()) << problem;
    session.pointerCaptured = true;
    qfe2e::parkCapturedPointer();
    Stage filled;
    filled.name = "the profile list is drawn over the whole window";
    filled.check = fillsTheWindow(layout, "select_profile");
    Stage clicked;
    clicked.name = "a click on an empty slot, with the cursor drawn on it, opens the name screen";
    clicked.action = [&layout](Session& s) { return qfe2e::clickControl(s, layout, "select_profile", "p1"); };
    clicked.check = fillsTheWindow(layout, "new_profile");
    std::string report = qfe2e::runStages(session, {filled, clicked, qfe2e::closeWindowStage()},
                                          binaryDir() + "/tests/frontend/failures");
    EXPECT_TRUE(report.empty()) << report;
}

TEST_F(MenuPlaythrough, MissingLanguageFileEndsWithStatusOne) {
    std::filesystem::remove(dir.path() / "Data" / "lang.txt");

    qfe2e::GameProcess game;
    ASSERT_TRUE(game.start(binaryDir() + "/app/quenfold", dir.str(), {}));
    auto status = game.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << game.endDescription() << "\n" << game.output();
    EXPECT_EQ(*status, 1);
    EXPECT_NE(game.output().find("data/lang.txt"), std::string::npos) << game.output();
    EXPECT_EQ(game.output().find("SAVE SIZE TO READ"), std::string::npos) << "the menus did not start";
}

} // namespace
