// Sliders and progress bars on a real window: step buttons, dragging the knob, snapping, the share a
// bar draws in pixels and clicks on discrete bars, with the descriptions that would divide by zero.
#include <gtest/gtest.h>

#include "ControlScreens.h"
#include "GuiHarness.h"
#include "gui/ScreenManager.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// All of these are opaque. The checks compare them with the top byte masked off.
constexpr uint32_t kKnob = 0xFFC02020, kTrack = 0xFFE0C040, kStep = 0xFF2040C0, kOff = 0xFF808080;
constexpr uint32_t kGround = 0xFF102030, kSegment = 0xFF20A040, kBarGround = 0xFF404040;

// A horizontal slider: track from x 200 over 200 pixels at `y`, knob 20 x 40, step buttons either side.
void addSlider(ArtFolder& f, const std::string& group, int y, bool withTrack = true) {
    const std::string id = std::to_string(y);
    f.beginGroup(group);
    f.addLayer("knob" + id + ".png", "<slider>", 200, y, solid(20, 40, kKnob));
    f.addLayer("track" + id + ".png", "<background>", 200, y + 15, solid(220, 10, kTrack));
    // Without the area layer, the slider has a track of no length. The notrack slider checks that
    // dragging it changes nothing.
    if (withTrack) f.addLayer("area" + id + ".png", "<area>", 200, y, solid(200, 40, 0));
    f.addLayer("down" + id + ".png", "<down_normal>", 150, y, solid(40, 40, kStep));
    f.addLayer("downoff" + id + ".png", "<down_disabled>", 150, y, solid(40, 40, kOff));
    f.addLayer("up" + id + ".png", "<up_normal>", 430, y, solid(40, 40, kStep));
    f.addLayer("upoff" + id + ".png", "<up_disabled>", 430, y, solid(40, 40, kOff));
    f.endGroup();
}

// A bar over 100 x 20 pixels at x; `next` places a second segment to give the pitch.
void addBar(ArtFolder& f, const std::string& group, int x, int segment, int nextX = -1) {
    // Each bar spans 100 pixels. Without a next layer, the 10-pixel bar fills value × 100 pixels.
    // For example, 0.35 gives 135: three whole segments and a cut fourth one. A next layer placed
    // at the same x as the segment gives segments that never advance.
    const std::string id = std::to_string(x);
    f.beginGroup(group);
    f.addLayer("barbg" + id + ".png", "<background>", x, 400, solid(100, 20, kBarGround));
    f.addLayer("bararea" + id + ".png", "<area>", x, 400, solid(100, 20, 0));
    f.addLayer("barseg" + id + ".png", "<object>", x, 400, solid(segment, 20, kSegment));
    if (nextX >= 0) f.addLayer("barnext" + id + ".png", "<next>", nextX, 400, solid(segment, 20, kSegment));
    f.endGroup();
}

class SliderAndBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(guitest::startWindow());
        // Every slider and bar shares one screen, "values", drawn on the kGround colour.
        ArtFolder f = guitest::screenOnGround(kGround);
        addSlider(f, "<slider name=vol val=0.5 step=0.1>", 100);
        addSlider(f, "<slider name=quarter val=0.5 step=0.25>", 170);
        addSlider(f, "<slider name=free val=0.5 step=0>", 240);
        addSlider(f, "<slider name=notrack val=0.5>", 310, false);
        addBar(f, "<progressbar name=share val=0.35>", 100, 10);
        addBar(f, "<progressbar name=steps type=discrete clickable val=0.25>", 300, 25);
        addBar(f, "<progressbar name=flat val=1 type=discrete clickable>", 500, 10, 500);
        ASSERT_TRUE(f.write(dir_.path() / "values"));
        // SetUp fails fatally unless the screen is shown.
        ASSERT_TRUE(guitest::showScreen(manager_, dir_.str() + "/values"));
    }

    // value reads the control's value on the "values" screen.
    float value(const std::string& control) { return manager_.getValue("values/" + control); }

    qftest::TempDir dir_;
    ScreenManager manager_;
};

TEST_F(SliderAndBar, StepButtonsMoveByTheStepAndSwitchOffAtTheEnd) {
    // The up button covers x 430..470, so a click at 450 raises vol by its step of 0.1, from 0.5
    // to 0.6.
    guitest::click(manager_, 450, 120);
    EXPECT_NEAR(value("vol"), 0.6f, 1e-5f);
    for (int i = 0; i < 4; ++i) guitest::click(manager_, 450, 120);
    // Four more steps reach exactly 1.0. The exact comparison shows the value is held at the end.
    EXPECT_EQ(value("vol"), 1.0f);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 450, 120, kOff & 0xFFFFFF)) << "the up button is disabled at the end";
    EXPECT_TRUE(guitest::nearRgb(pixels, 405, 105, kKnob & 0xFFFFFF)) << "the knob stands at the track's end";
    guitest::click(manager_, 450, 120);
    EXPECT_EQ(value("vol"), 1.0f);
    // The down button covers x 150..190.
    guitest::click(manager_, 170, 120);
    EXPECT_NEAR(value("vol"), 0.9f, 1e-5f);
}

TEST_F(SliderAndBar, TheKnobFollowsADragAndStopsAtTheEnds) {
    guitest::pointerDown(310, 120);  // the knob's middle at value 0.5
    guitest::frames(manager_, 2);
    guitest::pointerMove(348, 120);
    guitest::frames(manager_, 2);
    // The drag moves 38 pixels of 200, which is 0.19. 0.5 + 0.19 = 0.69, and that snaps to 0.7,
    // putting the knob's left edge at 340, so (350,105) is knob colour.
    EXPECT_NEAR(value("vol"), 0.7f, 1e-5f) << "0.69 snaps to the step";
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 350, 105, kKnob & 0xFFFFFF));
    EXPECT_TRUE(manager_.pressed("values/vol"));
    // Dragging far past either end holds the value at 1 and at 0.
    guitest::pointerMove(900, 120);
    guitest::frames(manager_, 2);
    EXPECT_EQ(value("vol"), 1.0f);
    guitest::pointerMove(5, 120);
    guitest::frames(manager_, 2);
    EXPECT_EQ(value("vol"), 0.0f);
    guitest::pointerUp(5, 120);
    guitest::frames(manager_, 2);
    EXPECT_FALSE(manager_.pressed("values/vol"));
    guitest::pointerMove(300, 120);
    guitest::frames(manager_, 2);
    // Pointer moves without the button held leave the value where the drag ended.
    EXPECT_EQ(value("vol"), 0.0f) << "without the button held the knob stays";
}

TEST_F(SliderAndBar, ValuesSnapToTheNearestStep) {
    guitest::pointerDown(310, 190);
    guitest::frames(manager_, 2);
    guitest::pointerMove(330, 190);  // 0.6
    guitest::frames(manager_, 2);
    // 20 pixels is 0.1, giving 0.6, which is nearer 0.5 than 0.75 on the quarter steps.
    EXPECT_EQ(value("quarter"), 0.5f);
    guitest::pointerMove(336, 190);  // 0.63 from where the drag began
    guitest::frames(manager_, 2);
    // 26 pixels is 0.13, giving 0.63. That is 0.12 from 0.75 and 0.13 from 0.5, so it snaps to
    // 0.75.
    EXPECT_EQ(value("quarter"), 0.75f);
    guitest::pointerUp(336, 190);
    guitest::frames(manager_, 2);
    // setValue takes 0.25, which is already on a step.
    manager_.setValue("values/quarter", 0.25f);
    EXPECT_EQ(value("quarter"), 0.25f);
}

TEST_F(SliderAndBar, AStepOfZeroKeepsTheValueAndATrackOfNoLengthIgnoresTheKnob) {
    // With a step of 0, the up button leaves the value unchanged.
    guitest::click(manager_, 450, 260);
    EXPECT_EQ(value("free"), 0.5f);
    guitest::pointerDown(310, 260);
    guitest::frames(manager_, 2);
    guitest::pointerMove(337, 260);
    guitest::frames(manager_, 2);
    // 27 pixels is 0.135, so 0.5 + 0.135 gives 0.635 exactly, unsnapped.
    EXPECT_NEAR(value("free"), 0.635f, 1e-5f) << "no snapping without a step";
    guitest::pointerUp(337, 260);
    guitest::frames(manager_, 2);

    guitest::dragPointer(manager_, 210, 330, 300, 330);  // the knob of the slider without a track
    EXPECT_EQ(value("notrack"), 0.5f);
}

TEST_F(SliderAndBar, ABarDrawsItsShareInWholeAndCutSegments) {
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 101, 410, kSegment & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 134, 410, kSegment & 0xFFFFFF)) << "the cut fourth segment";
    EXPECT_TRUE(guitest::nearRgb(pixels, 136, 410, kBarGround & 0xFFFFFF)) << "35 of 100 pixels";
    // The steps bar has 25-pixel segments on 100 pixels, four in all. Its value of 0.25 draws only
    // the first one (300..325), so 320 is a segment and 360 is ground.
    EXPECT_TRUE(guitest::nearRgb(pixels, 360, 410, kBarGround & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 320, 410, kSegment & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 505, 410, kBarGround & 0xFFFFFF)) << "segments that never advance: none";
    // 0.8 of 100 pixels ends the fill at x 180, between 178 and 182.
    manager_.setValue("values/share", 0.8f);
    pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 178, 410, kSegment & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 182, 410, kBarGround & 0xFFFFFF));
}

TEST_F(SliderAndBar, ADiscreteBarTakesClicksInWholeSegments) {
    // The captured output must contain the value the bar prints when a click sets it.
    qftest::CaptureStdout out;
    guitest::click(manager_, 360, 410);
    EXPECT_EQ(value("steps"), 0.75f);
    guitest::click(manager_, 330, 410);
    EXPECT_EQ(value("steps"), 0.25f);
    EXPECT_NE(out.text().find("value: 0.750000 \n"), std::string::npos) << out.text();
    // The flat bar's segments never advance, so a click leaves its value at 1.
    guitest::click(manager_, 550, 410);
    EXPECT_EQ(value("flat"), 1.0f) << "a bar whose segments do not advance ignores the click";
}

// A control's pictures are found by the keys of each layer's own name: the knob drawn after its track
// is still the knob, although the group's kind key "slider" is written above both.
TEST(SliderLayers, TheKnobIsFoundAfterTheTrack) {
    ASSERT_TRUE(guitest::startWindow());
    qftest::TempDir dir;
    ArtFolder f = guitest::screenOnGround(kGround);
    f.beginGroup("<slider name=late val=0.5>");
    f.addLayer("track.png", "<background>", 200, 315, solid(220, 10, kTrack));
    f.addLayer("knob.png", "<slider>", 200, 300, solid(20, 40, kKnob));
    f.addLayer("area.png", "<area>", 200, 300, solid(200, 40, 0));
    f.endGroup();
    ASSERT_TRUE(f.write(dir.path() / "late"));
    ScreenManager manager;
    ASSERT_TRUE(guitest::showScreen(manager, dir.str() + "/late"));
    const std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    // The knob's art sits at x 200, yet it is drawn at 300..320 for the value 0.5. The check at
    // (210,305) shows nothing is drawn at its art position.
    EXPECT_TRUE(guitest::nearRgb(pixels, 310, 305, kKnob & 0xFFFFFF)) << "the knob at the value 0.5";
    EXPECT_TRUE(guitest::nearRgb(pixels, 250, 320, kTrack & 0xFFFFFF)) << "the track under it";
    EXPECT_TRUE(guitest::nearRgb(pixels, 210, 305, kGround & 0xFFFFFF)) << "nothing else above the track";
}

} // namespace
