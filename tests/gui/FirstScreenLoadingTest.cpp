// The static loading screen that covers the very first screen is shown for one frame and let go of
// once that screen enters.
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "gui/ScreenManager.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

TEST(FirstScreenLoading, TheStaticLoadingScreenIsReleasedOnceTheFirstScreenEnters) {
    ASSERT_TRUE(guitest::startWindow());
    qftest::TempDir dir;
    ArtFolder loading = guitest::paintedScreen(0xFF202020, "");
    ASSERT_TRUE(loading.write(dir.path() / "loading"));
    ArtFolder first = guitest::paintedScreen(0xFF2040C0, "");
    guitest::addSettings(first, "screen.png", "<screen loading_screen=static loading_screen_file=loading>");
    ASSERT_TRUE(first.write(dir.path() / "first"));

    ScreenManager manager;
    manager.goTo(dir.str() + "/first", false);
    Screen* cover = manager.staticLoadingScreen();
    ASSERT_NE(cover, nullptr);
    guitest::frame(manager);
    EXPECT_EQ(manager.currentName(), "first");
    EXPECT_FALSE(cover->acquired()) << "no longer shown, so its pictures are dropped";
}

} // namespace
