// The screen framework driven by real pointer events on buttons: links, fades that swallow clicks,
// the held button after a switch, tab pages and controls that must not take the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "GuiHarness.h"
#include "engine/platform/Input.h"
#include "gui/ScreenManager.h"
#include "support/DrivenInput.h"
#include "support/TempDir.h"

using guitest::paintedScreen;
using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// Red and blue tell the two screens apart; the plate colour is the button picture.
constexpr uint32_t kRed = 0xFFC02020, kBlue = 0xFF2040C0, kPlate = 0xFFE0E0E0;

// Keys like link=b are appended to the group header; the 100 x 40 picture at (x, y) is the button,
// so (150, 120) hits the middle of a button at (100, 100).
void addButton(ArtFolder& f, const std::string& kind, const std::string& name, int x, int y,
               const std::string& keys = "") {
    f.beginGroup("<" + kind + " name=" + name + (keys.empty() ? "" : " " + keys) + ">");
    f.addLayer(name + "_normal.png", "<normal>", x, y, solid(100, 40, kPlate));
    f.endGroup();
}

class ScreenInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(guitest::startWindow());
        Kest3::ResetInputForTesting();
    }
    // EXPECT rather than ASSERT, so the path is returned even if writing fails.
    std::string write(const ArtFolder& f, const std::string& name) {
        EXPECT_TRUE(f.write(dir_.path() / "menu" / name));
        return dir_.str() + "/menu/" + name;
    }
    void showFirst(ScreenManager& manager, const std::string& path) {
        manager.goTo(path, true);
        ASSERT_TRUE(guitest::frameUntilShown(manager));
    }
    qftest::TempDir dir_;
};

TEST_F(ScreenInput, ClickedLinkGoesThroughLeavingLeftEnteringShownWithTheFadeColourSeen) {
    ArtFolder a = paintedScreen(kRed);
    addButton(a, "button", "go", 100, 100, "link=b");
    const std::string pathA = write(a, "a");
    write(paintedScreen(kBlue), "b");
    ScreenManager manager;
    // The clock moves 20 ms a frame, so every fade spans several frames however slow the machine is.
    qftest::startFakeClock(1000);
    auto step = [&manager] {
        qftest::advanceClock(20);
        return guitest::frameAndGrab(manager);
    };
    manager.goTo(pathA, true);
    // Up to 400 fake 20 ms steps for the first screen to reach Shown.
    for (int i = 0; i < 400 && manager.currentState() != Screen::Shown; ++i) step();
    ASSERT_EQ(manager.currentState(), Screen::Shown);

    guitest::pointerDown(150, 120);
    step();
    step();
    guitest::pointerUp(150, 120);
    // The states vector records each change of state in order, starting with the one the release
    // left behind; the loop ends once b is Shown, after at most 2000 steps.
    std::vector<int> states{manager.currentState()};
    bool sawWhite = false, sawBlue = false;
    for (int i = 0; i < 2000 && !(manager.currentName() == "b" && manager.currentState() == Screen::Shown); ++i) {
        std::vector<uint32_t> pixels = step();
        if (manager.currentState() != states.back()) states.push_back(manager.currentState());
        // sawWhite is overwritten on every Left frame, so it reports the last one; tolerance 8
        // allows for blending.
        if (manager.currentState() == Screen::Left) sawWhite = guitest::nearRgb(pixels, 512, 384, 0xFFFFFF, 8);
        if (manager.currentState() == Screen::Shown) sawBlue = guitest::nearRgb(pixels, 512, 384, kBlue & 0xFFFFFF);
    }
    qftest::stopFakeClock();
    EXPECT_EQ(states,
              (std::vector<int>{Screen::Shown, Screen::Leaving, Screen::Left, Screen::Entering, Screen::Shown}));
    EXPECT_TRUE(sawWhite) << "the left screen is covered by its fade-out colour";
    EXPECT_TRUE(sawBlue);
    EXPECT_EQ(manager.currentName(), "b");
}

TEST_F(ScreenInput, ClickDuringAFadeOutDoesNothing) {
    ArtFolder a = paintedScreen(kRed);
    addButton(a, "button", "go", 100, 100, "link=b");
    addButton(a, "button", "other", 300, 100);
    const std::string pathA = write(a, "a");
    write(paintedScreen(kBlue), "b");
    ScreenManager manager;
    showFirst(manager, pathA);

    // The click on go starts the switch, so the screen is already Leaving when the second press
    // lands on other.
    guitest::click(manager, 150, 120);
    ASSERT_EQ(manager.currentState(), Screen::Leaving);
    guitest::pointerDown(350, 120);
    bool clicked = false;
    for (int i = 0; i < 3; ++i) {
        guitest::frame(manager);
        // Neither held nor released during the fade may be reported as pressed or clicked.
        clicked = clicked || manager.clicked("a/other") || manager.pressed("a/other");
    }
    guitest::pointerUp(350, 120);
    for (int i = 0; i < 3; ++i) {
        guitest::frame(manager);
        clicked = clicked || manager.clicked("a/other");
    }
    EXPECT_FALSE(clicked);
}

TEST_F(ScreenInput, ButtonHeldAcrossASwitchDoesNotClickOnTheNewScreen) {
    ArtFolder a = paintedScreen(kRed, "");
    addButton(a, "button", "start", 100, 100);
    ArtFolder b = paintedScreen(kBlue, "");
    // The new button lies exactly under the held pointer, so any carried-over press would reach
    // it.
    addButton(b, "button", "same_place", 100, 100);
    const std::string pathA = write(a, "a"), pathB = write(b, "b");
    ScreenManager manager;
    showFirst(manager, pathA);

    guitest::pointerDown(150, 120);
    guitest::frames(manager, 2);
    ASSERT_TRUE(manager.pressed("a/start"));
    // The switch happens while the pointer is still down on the old screen's button.
    manager.goTo(pathB, true);
    bool reacted = false;
    for (int i = 0; i < 4; ++i) {
        guitest::frame(manager);
        reacted = reacted || manager.pressed("b/same_place") || manager.clicked("b/same_place");
    }
    guitest::pointerUp(150, 120);
    for (int i = 0; i < 3; ++i) {
        guitest::frame(manager);
        reacted = reacted || manager.clicked("b/same_place");
    }
    EXPECT_EQ(manager.currentName(), "b");
    EXPECT_FALSE(reacted);
}

TEST_F(ScreenInput, HiddenAndDisabledButtonsIgnoreThePointer) {
    ArtFolder a = paintedScreen(kRed, "");
    addButton(a, "button", "ok", 100, 100);
    const std::string pathA = write(a, "a");
    ScreenManager manager;
    showFirst(manager, pathA);

    // before puts the button into the tested state and after undoes it, each through a
    // ScreenManager member pointer.
    struct Case {
        const char* name;
        void (ScreenManager::*before)(const std::string&);
        void (ScreenManager::*after)(const std::string&);
    };
    const Case cases[] = {
        {"hidden", &ScreenManager::hide, &ScreenManager::unhide},
        {"disabled", &ScreenManager::disable, &ScreenManager::enable},
    };
    // Press, hold and release over the button; whether any update after the release reports the click.
    auto clickSeen = [&] {
        guitest::pointerDown(150, 120);
        guitest::frames(manager, 2);
        guitest::pointerUp(150, 120);
        bool seen = false;
        for (int i = 0; i < 2; ++i) {
            guitest::frame(manager);
            seen = seen || manager.clicked("a/ok");
        }
        return seen;
    };
    for (const Case& c : cases) {
        (manager.*c.before)("a/ok");
        EXPECT_FALSE(clickSeen()) << c.name;
        (manager.*c.after)("a/ok");
        // Restoring the button must bring the click back, so a failed first check comes from the
        // state and not from a button that never clicks.
        EXPECT_TRUE(clickSeen()) << c.name << " then restored";
    }
}

TEST_F(ScreenInput, TabButtonShowsItsPageAndHidesTheOtherInOneUpdate) {
    ArtFolder f = paintedScreen(kRed, "");
    f.beginGroup("<tabs name=pages>");
    // The radio with on starts down, which makes page a the one shown at first.
    addButton(f, "radio", "ta", 100, 100, "tab_link=a group=tabs on");
    addButton(f, "radio", "tb", 250, 100, "tab_link=b group=tabs");
    for (const char* page : {"a", "b"})
        for (int i = 0; i < 2; ++i) {
            const std::string name = std::string(page) + std::to_string(i);
            f.beginGroup("<name=" + name + " tab=" + page + ">");
            // Each page has two panels 40 x 40 at x 100 and 160, y 300; page b's panels are
            // reached as tabbed/pages/b/b0 and b1.
            f.addLayer(name + ".png", "<panel>", 100 + 60 * i, 300, solid(40, 40, kBlue));
            f.endGroup();
        }
    f.endGroup();
    ScreenManager manager;
    showFirst(manager, write(f, "tabbed"));
    guitest::frame(manager);
    auto shown = [&](const char* page) {
        const std::string base = std::string("tabbed/pages/") + page;
        return !manager.isHidden(base + "/" + page + "0") && !manager.isHidden(base + "/" + page + "1");
    };
    EXPECT_TRUE(shown("a")) << "the radio that starts down chooses the first page shown";
    EXPECT_FALSE(shown("b"));
    // b1 is hidden by command before the switch to check that showing page b leaves it hidden.
    manager.hide("tabbed/pages/b/b1");

    // (300, 120) lies on the radio tb, which spans 250 to 350.
    guitest::pointerDown(300, 120);
    bool alwaysOnePage = true;
    for (int i = 0; i < 3; ++i) {
        guitest::frame(manager);
        // The two first panels must differ in hidden state on every frame, so exactly one page is
        // shown throughout.
        alwaysOnePage = alwaysOnePage && (manager.isHidden("tabbed/pages/a/a0") != manager.isHidden("tabbed/pages/b/b0"));
    }
    guitest::pointerUp(300, 120);
    for (int i = 0; i < 3; ++i) {
        guitest::frame(manager);
        alwaysOnePage = alwaysOnePage && (manager.isHidden("tabbed/pages/a/a0") != manager.isHidden("tabbed/pages/b/b0"));
    }
    EXPECT_TRUE(alwaysOnePage) << "a page is never shown together with the other, nor both hidden";
    EXPECT_TRUE(manager.pressed("tabbed/pages/tb"));
    EXPECT_FALSE(manager.pressed("tabbed/pages/ta"));
    EXPECT_FALSE(manager.isHidden("tabbed/pages/b/b0"));
    EXPECT_TRUE(manager.isHidden("tabbed/pages/b/b1")) << "hidden by a command, it stays hidden";
    EXPECT_TRUE(manager.isHidden("tabbed/pages/a/a0"));
    EXPECT_TRUE(manager.isHidden("tabbed/pages/a/a1"));
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    // b0 at (120, 320) is drawn blue; b1, still hidden, leaves the red ground at (180, 320).
    EXPECT_TRUE(guitest::nearRgb(pixels, 120, 320, kBlue & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 180, 320, kRed & 0xFFFFFF));
}

} // namespace
