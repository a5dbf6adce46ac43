// Push buttons, check boxes and radio groups on a real window, driven by pointer events through the
// engine's input pipeline and judged by control state and by the pixels drawn.
#include <gtest/gtest.h>

#include "ControlScreens.h"
#include "GuiHarness.h"
#include "gui/ScreenManager.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;
using qfcontent::Image;

namespace {

// These are ARGB colours. Each button state gets its own picture: red for normal, blue for
// clicked, green for hovered and grey for disabled, drawn over kGround.
constexpr uint32_t kRed = 0xFFC02020, kBlue = 0xFF2040C0, kGreen = 0xFF20A040, kGrey = 0xFF808080;
constexpr uint32_t kGround = 0xFF102030;

// A 100 x 50 picture whose right half is fully transparent.
Image leftHalf(uint32_t colour) {
    // Only columns 0..49 are filled, so pixels in the right half are never set.
    Image img(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) img.set(x, y, colour);
    return img;
}

// Building the picture names from the position keeps them distinct between buttons. All four state
// layers share the same rectangle, so the drawn colour shows which state is active.
void addButton(ArtFolder& f, const std::string& group, int x, int y, int w = 100, int h = 50) {
    const std::string id = std::to_string(x) + "_" + std::to_string(y);
    f.beginGroup(group);
    f.addLayer("n" + id + ".png", "<normal>", x, y, solid(w, h, kRed));
    f.addLayer("c" + id + ".png", "<clicked>", x, y, solid(w, h, kBlue));
    f.addLayer("o" + id + ".png", "<normal_over>", x, y, solid(w, h, kGreen));
    f.addLayer("d" + id + ".png", "<disabled>", x, y, solid(w, h, kGrey));
    f.endGroup();
}

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(guitest::startWindow());
        // The buttons low (300..400) and top (350..450) overlap between x 350 and 400. Since top
        // is added after low, it is the upper one in that span.
        ArtFolder f = guitest::screenOnGround(kGround);
        f.beginGroup("<button name=half>");
        f.addLayer("half_n.png", "<normal>", 100, 100, leftHalf(kRed));
        f.addLayer("half_c.png", "<clicked>", 100, 100, leftHalf(kBlue));
        f.addLayer("half_o.png", "<normal_over>", 100, 100, leftHalf(kGreen));
        f.endGroup();
        addButton(f, "<button name=low>", 300, 100);
        addButton(f, "<button name=top>", 350, 100);
        addButton(f, "<checkbox name=check>", 100, 200, 60, 40);
        addButton(f, "<checkbox name=checked on>", 200, 200, 60, 40);
        addButton(f, "<radio name=r1 group=g on>", 100, 300, 60, 40);
        addButton(f, "<radio name=r2 group=g>", 200, 300, 60, 40);
        addButton(f, "<radio name=r3 group=g>", 300, 300, 60, 40);
        addButton(f, "<radio name=lone group=other>", 400, 300, 60, 40);
        addButton(f, "<button name=hidden hide>", 500, 400);
        addButton(f, "<button name=off>", 650, 400);
        addButton(f, "<button name=go link=other>", 100, 500);
        addButton(f, "<button name=locked link=other disable>", 300, 500);
        ASSERT_TRUE(f.write(dir_.path() / "main"));

        // The screen named other is the link target, and its ground is blue so it can be told
        // apart from main.
        ASSERT_TRUE(guitest::screenOnGround(kBlue).write(dir_.path() / "other"));
        ASSERT_TRUE(guitest::showScreen(manager_, dir_.str() + "/main"));
    }

    // This presses at (fromX, fromY), releases at (toX, toY), and reports whether the named
    // control was seen as clicked.
    bool clickReported(const std::string& control, int fromX, int fromY, int toX, int toY) {
        return guitest::clickSeen(manager_, "main/" + control, fromX, fromY, toX, toY);
    }

    // The result is ignored, so this only delivers a press and release at one point for tests that
    // then read control state.
    void clickAt(int x, int y) { clickReported("", x, y, x, y); }

    qftest::TempDir dir_;
    ScreenManager manager_;
};

TEST_F(Buttons, AClickIsAPressAndAReleaseOnTheOpaquePartOfTheTopmostButton) {
    const struct {
        const char* name;
        const char* control;
        int fromX, fromY, toX, toY;
        bool clicked;
    } cases[] = {
        {"pressed and released on it", "half", 120, 125, 120, 125, true},
        {"pressed elsewhere, released on it", "half", 700, 700, 120, 125, false},
        {"pressed on it, released elsewhere", "half", 120, 125, 700, 700, false},
        {"on the transparent half of its picture", "half", 175, 125, 175, 125, false},
        {"where two overlap: the upper one", "top", 375, 125, 375, 125, true},
        {"where two overlap: not the lower one", "low", 375, 125, 375, 125, false},
        {"the lower one where it is not covered", "low", 320, 125, 320, 125, true},
    };
    // Point (175, 125) is x 75 within half's picture, which lies in its transparent right half.
    // Point (375, 125) falls inside both low and top.
    for (const auto& c : cases) {
        EXPECT_EQ(clickReported(c.control, c.fromX, c.fromY, c.toX, c.toY), c.clicked) << c.name;
    }
}

TEST_F(Buttons, DraggingOffCancelsAndDraggingBackShowsItDownAgain) {
    guitest::pointerDown(120, 125);
    guitest::frames(manager_, 2);
    EXPECT_TRUE(manager_.pressed("main/half"));
    // Masking off the alpha byte leaves the RGB value that nearRgb compares against.
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 120, 125, kBlue & 0xFFFFFF));
    guitest::pointerMove(700, 700);
    guitest::frames(manager_, 2);
    EXPECT_FALSE(manager_.pressed("main/half"));
    EXPECT_FALSE(manager_.clicked("main/half"));
    guitest::pointerMove(120, 125);
    guitest::frames(manager_, 2);
    EXPECT_TRUE(manager_.pressed("main/half"));
    EXPECT_TRUE(guitest::clickSeen(manager_, "main/half", 120, 125, 120, 125)) << "released over it: a click";
}

TEST_F(Buttons, StatePicturesFollowThePointer) {
    // Point (800, 700) lies outside every button, so each one shows its normal picture.
    guitest::pointerMove(800, 700);
    guitest::frames(manager_, 2);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 120, 125, kRed & 0xFFFFFF)) << "normal";
    EXPECT_TRUE(guitest::nearRgb(pixels, 175, 125, kGround & 0xFFFFFF)) << "the transparent half shows the ground";
    // Point (320, 525) lies inside locked, which carries `disable` in its description.
    EXPECT_TRUE(guitest::nearRgb(pixels, 320, 500 + 25, kGrey & 0xFFFFFF)) << "a button with `disable` looks disabled";
    guitest::pointerMove(120, 125);
    guitest::frames(manager_, 2);
    pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 120, 125, kGreen & 0xFFFFFF)) << "hovered";
    EXPECT_TRUE(manager_.findControl("main/half")->object->isHovered());
}

TEST_F(Buttons, ARadioGroupKeepsExactlyOneOn) {
    // This concatenates the names of the radios that are on. A single name means exactly one is
    // on, while two on at once would read, for example, "r1r2".
    auto on = [this] {
        std::string which;
        for (const char* r : {"r1", "r2", "r3"})
            if (manager_.pressed(std::string("main/") + r)) which += r;
        return which;
    };
    EXPECT_EQ(on(), "r1");
    clickAt(220, 320);
    EXPECT_EQ(on(), "r2");
    clickAt(220, 320);
    EXPECT_EQ(on(), "r2") << "clicking the radio that is on keeps it on";
    clickAt(320, 320);
    EXPECT_EQ(on(), "r3");
    EXPECT_FALSE(manager_.pressed("main/lone")) << "another group is left alone";
    // Turning a radio on from code must also turn the rest of its group off.
    manager_.setPressed("main/r1", true);
    EXPECT_EQ(on(), "r1");
}

TEST_F(Buttons, ACheckBoxTogglesOnEachClick) {
    EXPECT_FALSE(manager_.pressed("main/check"));
    // For a check box, a press and release that checks it is not reported as a click, while one
    // that unchecks it is.
    EXPECT_FALSE(clickReported("check", 120, 220, 120, 220)) << "a click reads as the box going up, not down";
    EXPECT_TRUE(manager_.pressed("main/check"));
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 120, 220, kBlue & 0xFFFFFF)) << "checked";
    clickAt(120, 220);
    EXPECT_FALSE(manager_.pressed("main/check"));

    EXPECT_TRUE(manager_.pressed("main/checked")) << "`on` starts it checked";
    EXPECT_TRUE(clickReported("checked", 220, 220, 220, 220)) << "turning it off reads as a click";
    EXPECT_FALSE(manager_.pressed("main/checked"));
}

TEST_F(Buttons, HiddenAndDisabledButtonsIgnoreThePointer) {
    EXPECT_TRUE(manager_.isHidden("main/hidden"));
    EXPECT_FALSE(clickReported("hidden", 520, 425, 520, 425));
    manager_.unhide("main/hidden");
    EXPECT_TRUE(clickReported("hidden", 520, 425, 520, 425));

    manager_.disable("main/off");
    EXPECT_FALSE(clickReported("off", 670, 425, 670, 425));
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 670, 425, kGrey & 0xFFFFFF));
    manager_.enable("main/off");
    EXPECT_TRUE(clickReported("off", 670, 425, 670, 425));
}

// A name with no screen part, and one that points at the unshown screen other, must both leave
// main's controls alone. The radio r2 stays off even after other/r1 is set.
TEST_F(Buttons, AMissingNameReadsFalseAndChangesNothing) {
    EXPECT_FALSE(manager_.clicked("main/nothing"));
    EXPECT_FALSE(manager_.pressed("nothing"));
    manager_.setPressed("main/nothing", true);
    manager_.setPressed("other/r1", true);
    EXPECT_FALSE(manager_.pressed("main/r2"));
    EXPECT_EQ(manager_.getValue("main/nothing"), 0.0f);
    EXPECT_EQ(manager_.getText("main/nothing"), u"");
}

TEST_F(Buttons, ALinkChangesTheScreenUnlessTheButtonCarriesDisable) {
    // Five frames give any screen change time to happen, and none may happen for locked. The loop
    // after this waits up to twenty frames for go's link to switch screens.
    clickAt(320, 525);
    guitest::frames(manager_, 5);
    EXPECT_EQ(manager_.currentName(), "main") << "a button described as disabled never follows its link";
    EXPECT_TRUE(clickReported("go", 120, 525, 120, 525));
    for (int i = 0; i < 20 && manager_.currentName() != "other"; ++i) guitest::frame(manager_);
    EXPECT_EQ(manager_.currentName(), "other");
}

} // namespace
