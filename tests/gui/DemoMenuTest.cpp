// The demo game's menu screens, as the content builder writes them, through the screen manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "DemoFiles.h"
#include "GuiHarness.h"
#include "gui/ScreenManager.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"
#include "support/BuiltDemo.h"

namespace {

class DemoMenus : public ::testing::Test {
protected:
    // Copies the built demo once for the whole suite; a failure here is only printed, and every
    // test then fails in SetUp through built_.
    static void SetUpTestSuite() {
        demo_ = new qftest::TempDir;
        const std::string failure = qftest::copyBuiltDemo(demo_->path());
        built_ = failure.empty();
        if (!built_) std::printf("%s\n", failure.c_str());
    }
    // Frees the suite's copy and resets the pointer so no test can reach a deleted folder.
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(built_);
        ASSERT_TRUE(guitest::startWindow());
    }
    // Every screen folder under Data/menu except the options file, as paths relative to the game folder.
    static std::vector<std::string> menuScreens() {
        std::vector<std::string> screens;
        // A folder counts as a screen only if it holds layers_PK.txt.
        for (const auto& entry : std::filesystem::directory_iterator(demo_->path() / "Data/menu"))
            if (std::filesystem::exists(entry.path() / "layers_PK.txt") && entry.path().filename() != "optionsf")
                screens.push_back("Data/menu/" + entry.path().filename().string());
        // Sorted because directory order is unspecified, which keeps failure messages and the
        // pairwise comparison below in a stable order.
        std::sort(screens.begin(), screens.end());
        return screens;
    }
    static qftest::TempDir* demo_;
    static bool built_;
};

qftest::TempDir* DemoMenus::demo_ = nullptr;
bool DemoMenus::built_ = false;

// Lines the GUI or the libraries below it print about the data, leaving out the texture upload notes.
std::vector<std::string> warnings(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find(" PADDED ") == std::string::npos) lines.push_back(line);
    return lines;
}

TEST_F(DemoMenus, EveryMenuScreenLoadsAndShowsWithoutAConsoleWarning) {
    qftest::ScopedWorkingDir cwd(demo_->path());
    const std::vector<std::string> screens = menuScreens();
    // At least seven screens, so a missing or renamed menu folder cannot pass as a short or empty
    // loop.
    ASSERT_GE(screens.size(), 7u);
    for (const std::string& path : screens) {
        qftest::CaptureStdout out;
        ScreenManager manager;
        // A fresh manager inside its own capture, so any warning is tied to the screen that
        // printed it.
        manager.goTo(path, true);
        guitest::frames(manager, 3);
        // More than one control rules out a screen that loaded empty or with only its ground.
        EXPECT_GT(manager.current()->controlCount(), 1u) << path;
        EXPECT_EQ(warnings(out.text()), std::vector<std::string>{}) << path;
    }
    for (const char* control : {"start/game", "start/exit", "select_profile/p1", "new_profile/qwerty",
                                "options/music", "options/p169", "credits/credits", "delete_profile/yes"}) {
        ScreenManager manager;
        // Loading every screen into one manager lets findControl resolve names such as
        // "options/music" across all of them without showing any.
        for (const std::string& path : screens) manager.load(path);
        EXPECT_NE(manager.findControl(control), nullptr) << control;
    }
}

TEST_F(DemoMenus, EachMenuScreenLooksDifferentFromTheOthers) {
    qftest::ScopedWorkingDir cwd(demo_->path());
    const std::vector<std::string> screens = menuScreens();
    std::vector<std::vector<uint32_t>> shots;
    for (const std::string& path : screens) {
        ScreenManager manager;
        manager.goTo(path, true);
        // The menus fade in from black.
        ASSERT_TRUE(guitest::frameUntilShown(manager));
        shots.push_back(guitest::frameAndGrab(manager));
    }
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            std::size_t differing = 0;
            // Counts the pixels where the two grabs differ; each pair must differ in more than 500
            // of them, so two screens that look alike fail.
            for (std::size_t i = 0; i < shots[a].size(); ++i) differing += shots[a][i] != shots[b][i] ? 1 : 0;
            EXPECT_GT(differing, 500u) << screens[a] << " and " << screens[b];
        }
}

} // namespace
