// A new player's first screens: every labelled control of a menu screen has its text from the first
// update that shows the screen, however the screen was reached. The real front end over the real screen
// manager and the demo's menus, the pointer fed through the engine's input, the clock moved by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoFiles.h"
#include "MenuLayout.h"
#include "app/FrontEnd.h"
#include "app/GuiMenuScreens.h"
#include "app/MenuLabels.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/SaveFile.h"
#include "gui/ScreenManager.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"
#include "support/BuiltDemo.h"

namespace {

class FirstRunLabels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo_ = new qftest::TempDir;
        const std::string failure = qftest::copyBuiltDemo(demo_->path());
        built_ = failure.empty();
        if (!built_) std::printf("%s\n", failure.c_str());
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(built_);
        ASSERT_TRUE(qftest::startRender());
        qftest::startFakeClock(1000);
        // A first run: no save file, so no profile.
        std::filesystem::remove(demo_->path() / RUV::kSaveFileName);
        RUV::GameProfiles& p = RUV::Profiles();
        for (RUV::ProfileSlot& slot : p.slots) slot.reset();
        p.options = RUV::OptionsRecord();
        p.current = nullptr;
        p.location = {};
        RUV::LanguageTable& table = RUV::GlobalLanguageTable();
        table.setFileName("Data/lang.txt");
        table.readFile();
        table.loadSection("menu");
        table.releaseFile();

        frontEnd = std::make_unique<RUV::FrontEnd>(screens, media, std::vector<std::u16string>{}, [](bool) {});
        frontEnd->setExitHandler([](int) {});
        // Start-up's menu part, in its order.
        frontEnd->openFirstScreens();
        screens.reloadAll();
        screens.hide("options/ok2");
        screens.hide("options/back2");
        frontEnd->prepareLoop();
    }
    void TearDown() override {
        qftest::pointerAt(0, 0, false);
        qftest::stopFakeClock();
        if (HasFailure()) std::fprintf(stderr, "%s", console.text().c_str());
    }

    // One 60-per-second update with the pointer at (x, y). On the first update that has a screen
    // current, what its first frame will show is taken: every labelled control without text is noted.
    void update(int x, int y, bool down) {
        qftest::pointerAt(x, y, down);
        frontEnd->update();
        // The manager counts the frames drawn since a switch before its fades run.
        frontEnd->drawFrame();
        Kest3::GetRender()->EndFrame(0, 1);  // not presented: presenting paces frames by the clock
        qftest::advanceClock(17);
        const std::string name = manager.currentName();
        if (name == shown_) return;
        shown_ = name;
        visited.push_back(name);
        for (const RUV::MenuLabel& label : RUV::kMenuLabels)
            if (std::string(label.control).starts_with(name + "/") && screens.text(label.control).empty())
                blank.push_back(label.control);
    }
    // Updates until `screen` is current and shown, for at most four seconds of the test's clock.
    bool reach(const std::string& screen) {
        for (int i = 0; i < 240; ++i) {
            if (manager.currentName() == screen && manager.currentState() == 2) return true;
            update(0, 0, false);
        }
        return false;
    }
    // A click on the middle of a control's normal picture, as the demo's layer list places it.
    void click(const std::string& screen, const std::string& control) {
        std::optional<qfe2e::Box> box = layout.control(screen, control);
        ASSERT_TRUE(box) << screen << "/" << control;
        for (bool down : {false, false, true, true, false, false}) update(box->centreX(), box->centreY(), down);
    }
    std::string nameTyped() {
        screens.setText("new_profile/qwerty", u"Tester");
        for (int i = 0; i < 3; ++i) update(0, 0, false);
        return manager.isHidden("new_profile/ok") ? "new_profile/ok stayed hidden" : "";
    }

    static qftest::TempDir* demo_;
    static bool built_;
    qftest::ScopedWorkingDir cwd{demo_->path()};
    qftest::CaptureStdout console;
    qfe2e::MenuLayout layout{demo_->path()};
    ScreenManager manager;
    RUV::GuiMenuScreens screens{manager};
    RUV::MenuMedia media;
    std::unique_ptr<RUV::FrontEnd> frontEnd;
    std::vector<std::string> visited;  // the screens in the order they became current
    std::vector<std::string> blank;    // labelled controls without text on their screen's first frame

private:
    std::string shown_;
};

qftest::TempDir* FirstRunLabels::demo_ = nullptr;
bool FirstRunLabels::built_ = false;

using Names = std::vector<std::string>;

TEST_F(FirstRunLabels, ANewProfileOpensAStartScreenWithEveryButtonLabelled) {
    ASSERT_TRUE(reach("select_profile"));
    click("select_profile", "p1");
    ASSERT_TRUE(reach("new_profile"));
    ASSERT_EQ(nameTyped(), "");
    click("new_profile", "ok");
    ASSERT_TRUE(reach("start"));
    EXPECT_EQ(visited, (Names{"select_profile", "new_profile", "start"}));
    EXPECT_EQ(blank, Names{});
}

TEST_F(FirstRunLabels, TheNameScreenIsLabelledAfterOkWithNoSlotChosen) {
    ASSERT_TRUE(reach("select_profile"));
    click("select_profile", "ok");
    for (int i = 0; i < 60; ++i) update(0, 0, false);
    click("select_profile", "p1");
    ASSERT_TRUE(reach("new_profile"));
    EXPECT_EQ(blank, Names{});
}

} // namespace

// A quick click is down for one frame and up the next; on a fast loop neither frame reaches the next
// 60-per-second tick. The menus must still take it.
TEST_F(FirstRunLabels, AQuickClickWithinOneTickIsTaken) {
    ASSERT_TRUE(reach("select_profile"));
    std::optional<qfe2e::Box> slot = layout.control("select_profile", "p1");
    ASSERT_TRUE(slot);
    qftest::pointerAt(slot->centreX(), slot->centreY(), false);
    frontEnd->runOnce();  // catches up with the clock: from here no tick is due
    for (bool down : {true, false}) {
        qftest::pointerAt(slot->centreX(), slot->centreY(), down);
        frontEnd->runOnce();
    }
    EXPECT_TRUE(reach("new_profile"));
}
