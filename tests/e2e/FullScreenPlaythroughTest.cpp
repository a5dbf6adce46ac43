// The first run as most players meet it: no save file, so full screen, on a desktop whose window
// manager grants it. The pointer is captured there and only the game's own cursor shows where it is,
// so every press first finds that cursor where the press will land (in the menus, the story's
// pictures, the scene and the minigames opened from inside it), and the steps that need no press (the
// story's texts, the talk on the pier) are looked at for it too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "CapturedPointer.h"
#include "DemoFiles.h"
#include "MenuLayout.h"
#include "MenuStages.h"
#include "Playthrough.h"
#include "SaveFileBytes.h"
#include "StoryStages.h"
#include "support/BuiltDemo.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using qfe2e::Session;
using qfe2e::Stage;

// The story up to the talk on the pier, then its end: the scene with its minigames and the dialog are
// the step kinds full screen must show a cursor in; the other minigames are played windowed.
std::string storyToThePier(const std::string& story) {
    std::string kept;
    for (std::size_t at = 0; at < story.size();) {
        std::size_t end = story.find('\n', at);
        end = end == std::string::npos ? story.size() : end + 1;
        const std::string line = story.substr(at, end - at);
        if (kept.find("<RunDialog=") == std::string::npos || line.find("<EndGame") != std::string::npos) kept += line;
        at = end;
    }
    return kept;
}

bool windowManagerRunning() {
    return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
}

bool fullScreen(unsigned long window) {
    const std::string command =
        "xprop -id " + std::to_string(window) + " _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN";
    return std::system(command.c_str()) == 0;
}

// A desktop of its own, as large as the game's picture, so that full screen shows the picture at its
// own size and every check of the windowed playthroughs holds as it is. Xvfb writes the number of the
// display it took once it is ready; that display becomes this process's and its children's.
std::string startDesktop(qfe2e::GameProcess& server, const qftest::TempDir& dir) {
    if (!server.start("/usr/bin/Xvfb", dir.str(), {},
                      {"-displayfd", "1", "-screen", "0", "1024x768x24", "+extension", "GLX", "-noreset"}))
        return "Xvfb could not be started\n";
    std::string display;
    const std::string problem = qfe2e::pollUntil(
        [&]() -> std::string {
            const std::string output = server.output();
            for (std::size_t at = 0; at < output.size();) {
                std::size_t end = output.find('\n', at);
                if (end == std::string::npos) break;
                const std::string line = output.substr(at, end - at);
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) display = ":" + line;
                at = end + 1;
            }
            return display.empty() ? "Xvfb named no display\n" + output : std::string();
        },
        15s);
    if (!problem.empty()) return problem;
    setenv("DISPLAY", display.c_str(), 1);
    return {};
}
TEST(FullScreenPlaythrough, FirstRunUnderAWindowManagerShowsTheCursorInEveryKindOfStep) {
    qftest::TempDir dir;
    const std::string failure = qftest::copyBuiltDemo(dir.path());
    ASSERT_TRUE(failure.empty()) << failure;
    dir.write("Data/game.txt", storyToThePier(qfe2e::readBytes(dir.path() / "Data" / "game.txt")));
    ASSERT_FALSE(std::filesystem::exists(dir.path() / qfe2e::kSaveFile));
    qfe2e::MenuLayout layout(dir.path());

    qfe2e::GameProcess desktop;
    const std::string noDesktop = startDesktop(desktop, dir);
    ASSERT_EQ(noDesktop, "");
    qfe2e::GameProcess windowManager;
    ASSERT_TRUE(windowManager.start("/usr/bin/openbox", dir.str(), {})) << "openbox could not be started";
    ASSERT_EQ(qfe2e::pollUntil([] { return windowManagerRunning() ? std::string() : "no window manager\n"; }, 15s), "")
        << windowManager.output();

    Session session;
    const std::string problem = qfe2e::startGame(session, dir.path());
    ASSERT_TRUE(problem.empty()) << problem;
    session.pointerCaptured = true;
    qfe2e::parkCapturedPointer();

    std::vector<Stage> stages;
    Stage full;
    full.name = "with no save file the window manager makes the window full screen";
    full.check = [](Session& s) -> std::string {
        return qfe2e::pollUntil(
            [&]() { return fullScreen(s.window.id()) ? std::string() : "the window manager shows no full screen\n"; },
            10s);
    };
    stages.push_back(full);
    for (Stage& stage : qfe2e::wholeDemoStages(layout, dir.path())) {
        // A timed text takes no click on the way, and shows the cursor all the same.
        if (stage.name.find("RunText") != std::string::npos)
            stage.action = [then = stage.action](Session& s) -> std::string {
                std::string problem = qfe2e::moveCapturedPointer(s, 512, 300);
                qfe2e::parkCapturedPointer();
                if (problem.empty() && then) problem = then(s);
                return problem;
            };
        stages.push_back(std::move(stage));
    }
    stages.push_back(qfe2e::closeWindowStage());

    const std::string report = qfe2e::runStages(session, stages, qfe2e::binaryDir() + "/tests/e2e/failures");
    EXPECT_TRUE(report.empty()) << report;
}

} // namespace
