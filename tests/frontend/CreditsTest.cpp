// The credits: lines by time and by click, the cover and uncover fades, leaving early.
#include "FrontEndFixture.h"

#include "engine/platform/Input.h"

namespace fetest {
namespace {

class Credits : public FrontEndTest {
protected:
    // The fixture's constructor already built a front end with no profile; it is rebuilt here so
    // it starts over the profile in slot 0.
    void SetUp() override {
        makeProfile(0, "Ola", 0);
        makeFrontEnd();
    }
    // Runs updates until `done` or the limit; returns how many ran.
    int updatesUntil(const std::function<bool()>& done, int limit = 5000) {
        // The condition is checked before each update, so 0 comes back when it already holds, and
        // the limit stops a case that never gets there.
        int n = 0;
        while (!done() && n < limit) {
            frontEnd->update();
            ++n;
        }
        return n;
    }
    const RUV::FrontEnd::State& st() { return frontEnd->state(); }
};

TEST_F(Credits, EachLineStaysItsTimeThenTheOverlayCoversAndUncovers) {
    click("start/credits");
    updates(1);
    EXPECT_EQ(screens["credits/credits"].text, u"one");
    int shown = updatesUntil([&] { return st().creditsFading; });
    EXPECT_EQ(shown + 1, 280) << "a line stays 280 updates (one ran with the click)";
    // The cover takes 32 updates, and the line index has moved on by the time phase 2 is reached,
    // so the next line is ready behind the overlay.
    int cover = updatesUntil([&] { return st().creditsFadePhase == 2; });
    EXPECT_EQ(cover, 32);
    EXPECT_EQ(st().creditLine, 1);
    int uncover = updatesUntil([&] { return !st().creditsFading; });
    EXPECT_EQ(uncover, 31) << "the first uncovering step runs in the update that finished the cover";
    EXPECT_EQ(st().creditsAlpha, 0);
    EXPECT_EQ(screens["credits/credits"].text, u"two");
}

TEST_F(Credits, AClickStartsTheFadeAtOnce) {
    click("start/credits");
    updates(10);
    EXPECT_FALSE(st().creditsFading);
    // The pointer's button is read from the engine's input state; a press is one queued event.
    Kest3::QueueDeviceEvent({.kind = 0, .x = 1, .y = 1, .buttons = 1});
    Kest3::UpdateInput(UINT64_MAX);
    updates(1);
    Kest3::QueueDeviceEvent({.kind = 1, .x = 1, .y = 1, .buttons = 1});
    Kest3::UpdateInput(UINT64_MAX);
    EXPECT_TRUE(st().creditsFading);
}

TEST_F(Credits, AfterTheLastLineTheStartScreenReturnsUncovered) {
    // With one line, the first cover is the last: it switches back to the start screen and logs
    // the change, and the overlay still uncovers in 31 updates.
    creditLines = {u"only"};
    makeFrontEnd();
    click("start/credits");
    updatesUntil([&] { return !st().creditsActive; });
    EXPECT_EQ(screens.screenChanges, std::vector<std::string>{"data/menu/start"});
    EXPECT_NE(console.text().find("CHANGING SCREEN"), std::string::npos);
    int uncover = updatesUntil([&] { return !st().creditsFading; }, 100);
    EXPECT_EQ(uncover, 31) << "the start screen is not left behind the overlay";
    EXPECT_LE(st().creditsAlpha, 0);
    EXPECT_EQ(screens["start/game"].text, u"New game");
}

TEST_F(Credits, BackCoversAndReturnsWithoutAnotherLine) {
    // Back during the first line leaves its text in place and goes to the start screen without
    // showing line two.
    click("start/credits");
    updates(20);
    click("credits/back");
    updatesUntil([&] { return !st().creditsActive; });
    EXPECT_EQ(screens["credits/credits"].text, u"one");
    EXPECT_EQ(screens.screenChanges, std::vector<std::string>{"data/menu/start"});
}

TEST_F(Credits, WithoutLinesTheCreditsEndAtTheFirstCover) {
    // With no lines, the first line is empty yet still stays 280 updates, and the 32-update cover
    // that follows ends the credits: 280 + 32 = 312.
    creditLines.clear();
    makeFrontEnd();
    click("start/credits");
    int n = updatesUntil([&] { return !st().creditsActive; });
    EXPECT_EQ(n, 280 + 32) << "280 updates of an empty line, then the cover";
    EXPECT_TRUE(screens["credits/credits"].text.empty());
}

TEST_F(Credits, LeavingTheCreditsScreenResetsThem) {
    click("start/credits");
    // 300 updates is past the 280 that a line stays, so the fade is under way.
    updates(300);
    ASSERT_TRUE(st().creditsFading);
    screens.state = RUV::IMenuScreens::Leaving;
    frontEnd->trackScreenChange();
    EXPECT_FALSE(st().screenChangeSeen) << "not while the credits run";
    // Another screen shown after one was left while the credits were not running.
    click("credits/back");
    // Once the credits have ended, leaving counts as a screen change; entering the next screen
    // then clears the flag and puts the overlay and the line index back to 0.
    updatesUntil([&] { return !st().creditsActive; });
    frontEnd->trackScreenChange();
    EXPECT_TRUE(st().screenChangeSeen);
    screens.state = RUV::IMenuScreens::Entering;
    frontEnd->trackScreenChange();
    EXPECT_FALSE(st().screenChangeSeen);
    EXPECT_EQ(st().creditsAlpha, 0);
    EXPECT_EQ(st().creditLine, 0);
}

} // namespace
} // namespace fetest
