// Switching screens: immediate switches, overlays and their removal,
// reloading, and link commands run by the manager.
#include <gtest/gtest.h>

#include <vector>

#include "GuiHarness.h"
#include "gui/ScreenManager.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// Both colours are fully opaque, and every pixel check masks off the top byte so that only the RGB
// part is compared.
constexpr uint32_t kRed = 0xFFC02020, kBlue = 0xFF2040C0;

// A screen painted in one colour, with a label, fading through `fade` ("white", "black" or none).
std::string writeScreen(const qftest::TempDir& dir, const std::string& name, uint32_t colour,
                        const std::string& fade = "white") {
    // The painted screen comes first, and the caption and panel groups are added on top of it. The
    // caption starts as "original", which is what the reload test expects to read back after
    // changing it.
    ArtFolder f = guitest::paintedScreen(colour, fade);
    f.beginGroup("<label name=caption>");
    f.addLayer("caption.png", "<label text=original>", 10, 10, solid(100, 20, 0));
    f.endGroup();
    // The panel is the control that the attached commands in the link test hide and unhide.
    f.beginGroup("<label name=panel>");
    f.addLayer("panel.png", "<label>", 10, 40, solid(100, 20, 0));
    f.endGroup();
    // EXPECT is used rather than ASSERT because gtest's fatal asserts only work in functions
    // returning void. A failed write is recorded, and the path is still returned.
    EXPECT_TRUE(f.write(dir.path() / name));
    // The caller passes this folder path to goTo or load, and control paths such as "a/caption"
    // start with the folder's last part.
    return dir.str() + "/" + name;
}

class ScreenSwitch : public ::testing::Test {
protected:
    // If the window cannot start, the fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(guitest::startWindow()); }
    // Each test gets a fresh temporary folder, and every screen written during the test is stored
    // in it.
    qftest::TempDir dir_;
};

TEST_F(ScreenSwitch, ImmediateSwitchShowsTheTargetAtTheNextUpdateWithoutFading) {
    const std::string a = writeScreen(dir_, "a", kRed), b = writeScreen(dir_, "b", kBlue);
    ScreenManager manager;
    manager.goTo(a, true);
    ASSERT_TRUE(guitest::frameUntilShown(manager));
    // With the immediate flag set, the switch starts no fade-out. The state read right after the
    // call is still Shown, and the target becomes current by the time the next frame has run.
    manager.goTo(b, true);
    EXPECT_EQ(manager.currentState(), Screen::Shown) << "nothing fades out";
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    EXPECT_EQ(manager.currentName(), "b");
    EXPECT_EQ(manager.currentState(), Screen::Shown);
    EXPECT_TRUE(guitest::nearRgb(pixels, 512, 384, kBlue & 0xFFFFFF));
}

TEST_F(ScreenSwitch, GoingToTheCurrentScreenDoesNothing) {
    const std::string a = writeScreen(dir_, "a", kRed);
    ScreenManager manager;
    manager.goTo(a, true);
    ASSERT_TRUE(guitest::frameUntilShown(manager));
    // The same path with a trailing slash counts as the current screen. Even with the immediate
    // flag off, no fade begins, so the state after one frame is still Shown.
    manager.goTo(a + "/", false);
    guitest::frame(manager);
    EXPECT_EQ(manager.currentState(), Screen::Shown);
}

TEST_F(ScreenSwitch, ClosedOverlayIsStillFoundUntilItsCountdownEnds) {
    // An empty fade argument gives both screens no fade, so opening and closing the overlay take
    // effect within a few frames.
    const std::string a = writeScreen(dir_, "a", kRed, "");
    const std::string over = writeScreen(dir_, "over", kBlue, "");
    ScreenManager manager;
    manager.goTo(a, true);
    guitest::frames(manager, 3);
    // openOverlay returns a non-null pointer when the overlay was opened.
    ASSERT_NE(manager.openOverlay(over), nullptr);
    guitest::frames(manager, 2);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager), 512, 384, kBlue & 0xFFFFFF)) << "drawn on top";
    // Controls on the overlay are reached through the manager by the overlay's folder name,
    // "over".
    manager.setText("over/caption", "top");
    EXPECT_EQ(manager.getText("over/caption"), u"top");

    // After closing, the overlay is no longer drawn (the grab below shows red), yet its controls
    // are still found. One more frame ends its countdown, and only then does findControl return
    // nullptr.
    manager.closeOverlay();
    EXPECT_EQ(manager.getText("over/caption"), u"top") << "waiting for removal, still found";
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager), 512, 384, kRed & 0xFFFFFF));
    guitest::frame(manager);
    EXPECT_EQ(manager.findControl("over/caption"), nullptr);
}

TEST_F(ScreenSwitch, ReloadAllReadsEveryScreenAgainAndKeepsTheCurrentOne) {
    const std::string a = writeScreen(dir_, "a", kRed, ""), b = writeScreen(dir_, "b", kBlue, "");
    ScreenManager manager;
    // Screen b is loaded without being shown, so reloadAll has a screen besides the current one to
    // read again.
    manager.load(b);
    manager.goTo(a, true);
    guitest::frames(manager, 2);
    manager.setText("a/caption", "changed");
    manager.setText("b/caption", "changed");
    // Both screens are read from disk again, so the "changed" texts are replaced by the "original"
    // from the art. Screen a stays current and Shown.
    manager.reloadAll();
    EXPECT_EQ(manager.currentName(), "a");
    EXPECT_EQ(manager.currentState(), Screen::Shown);
    EXPECT_EQ(manager.getText("a/caption"), u"original");
    EXPECT_EQ(manager.getText("b/caption"), u"original");
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager), 512, 384, kRed & 0xFFFFFF));
}

TEST_F(ScreenSwitch, AttachedCommandsRunAfterTheControlsUpdateAndWhenItIsHidden) {
    const std::string a = writeScreen(dir_, "a", kRed, "");
    ScreenManager manager;
    manager.goTo(a, true);
    // The commands run after the controls update in a frame. "a/ok" does not exist, so clicked()
    // is false and the panel gets hidden.
    ASSERT_TRUE(manager.attachCommands("a/caption", Super_Control::LinkGeneral,
                                       "if(!clicked(a/ok)){hide(a/panel)}else{unhide(a/panel)}"));
    guitest::frame(manager);
    EXPECT_TRUE(manager.isHidden("a/panel")) << "a/ok is not clicked (it does not even exist)";

    // The trailing "// last" is accepted by the command parser, since attachCommands returns true.
    // Hiding "a/paint" runs its links once more, so the caption already reads "bye" when hide
    // returns.
    ASSERT_TRUE(manager.attachCommands("a/paint", Super_Control::LinkGeneral, "set_text(a/caption, bye) // last"));
    manager.hide("a/paint");
    EXPECT_EQ(manager.getText("a/caption"), u"bye") << "hiding runs the control's links once more";
    // An if whose block is never closed is rejected, and attachCommands returns false.
    EXPECT_FALSE(manager.attachCommands("a/caption", Super_Control::LinkGeneral, "if(clicked(a/x)){"));
}

TEST_F(ScreenSwitch, StaticLoadingScreenCoversTheSwitchToAScreenThatAsksForIt) {
    ArtFolder loading(1024, 768);
    // The loading screen fades in and out with short black fades.
    guitest::addSettings(loading, "screen.png", "<screen fadein_time=0.05 fadeout_time=0.05 fadein=black fadeout=black>");
    loading.beginGroup("<label name=wait>");
    loading.addLayer("wait.png", "<label text=wait>", 10, 10, solid(100, 20, 0));
    loading.endGroup();
    ASSERT_TRUE(loading.write(dir_.path() / "loading"));
    const std::string a = writeScreen(dir_, "a", kRed);
    ArtFolder slow = guitest::paintedScreen(kBlue, "");
    // The slow screen asks for a static loading screen that uses the folder written above as
    // "loading".
    guitest::addSettings(slow, "screen.png",
                         "<screen loading_screen=static loading_screen_file=loading fadein_time=0.1 fadein=black>");
    ASSERT_TRUE(slow.write(dir_.path() / "slow"));

    ScreenManager manager;
    manager.goTo(a, true);
    ASSERT_TRUE(guitest::frameUntilShown(manager));
    // Loading "slow" without switching is enough for the manager to pick up its loading screen,
    // which can then be reached by name before any switch happens.
    manager.load(dir_.str() + "/slow");
    Screen* cover = manager.staticLoadingScreen();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->name(), "loading");
    EXPECT_EQ(manager.getText("loading/wait"), u"wait") << "the loading screen is the last place a name is looked for";

    manager.goTo(dir_.str() + "/slow", false);
    // The switch waits for the background loader, which a loaded machine may run late.
    qftest::waitUntil([&] {
        guitest::frame(manager);
        return manager.currentName() == "slow";
    });
    ASSERT_EQ(manager.currentName(), "slow");
    // By the time "slow" is current, the cover has entered and left, and it is no longer acquired.
    EXPECT_EQ(cover->state(), Screen::Left) << "it entered and left around the switch";
    EXPECT_FALSE(cover->acquired());
    ASSERT_TRUE(guitest::frameUntilShown(manager));
    // The new screen's painting comes from the background loader, which a loaded machine may still be
    // running when the fade-in ends.
    EXPECT_TRUE(qftest::waitUntil([&] { return guitest::nearRgb(guitest::frameAndGrab(manager), 512, 384, kBlue & 0xFFFFFF); }))
        << "the slow screen shows once the cover has gone";
}

} // namespace
