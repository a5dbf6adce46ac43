// The command steps that draw, driven frame by frame on a real window and read back as pixels.
#include "game/story/InstantSteps.h"
#include "game/story/RunImage.h"
#include "game/story/RunText.h"

#include "StoryEnvironment.h"
#include "support/RenderSession.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "ximage/ParamList.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const bool installed = (storytest::InstallStoryEnvironment(), true);

// The rectangle the centred text "HHHH" is drawn in, with room to spare.
constexpr int kTextLeft = 412, kTextTop = 330, kTextRight = 612, kTextBottom = 440;

// A story line and the start arguments the runner would make of it; the main argument is the value
// of the line's first key, its step name.
struct Step {
    Step(const std::string& text, RUV::ILoading* own, RUV::ILoading* next) {
        line.parse(text);
        args.main = line.size() > 0 ? line.get(line.key(0)) : std::string();
        args.line = &line;
        args.ownLoading = own;
        args.nextLoading = next;
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    ParamList line;
    RUV::IGameItem::StartArgs args;
};

// One frame of the item, ended without presenting, then the input pump.
std::vector<uint32_t> frameOf(RUV::IGameItem& item) {
    Kest3::BeginFrame();
    item.frame();
    std::vector<uint32_t> screen = qftest::endFrameAndGrab();
    Kest3::PumpEvents();
    return screen;
}

// The text pixel that differs most from the background's colour.
qftest::Rgba strongestTextPixel(const std::vector<uint32_t>& screen, qftest::Rgba background) {
    qftest::Rgba best = background;
    int bestDistance = -1;
    for (int y = kTextTop; y < kTextBottom; ++y) {
        for (int x = kTextLeft; x < kTextRight; ++x) {
            const qftest::Rgba p = qftest::unpack(qftest::at(screen, x, y));
            const int distance = std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b);
            if (distance > bestDistance) {
                bestDistance = distance;
                best = p;
            }
        }
    }
    return best;
}

class CommandSteps : public ::testing::Test {
protected:
    void SetUp() override {
        Kest3::ResetInputForTesting();
        qftest::clearScreen();
    }
    void TearDown() override { Kest3::ResetInputForTesting(); }

    // Frames until the item leaves `phase` (bounded, so a step that never moves on fails instead of
    // hanging). `lastFrameStart` is the clock before the frame that moved on.
    template <class Item>
    std::vector<uint32_t> runWhile(Item& item, RUV::Phase phase) {
        std::vector<uint32_t> last;
        for (int i = 0; i < 5000 && item.phase() == phase; ++i) {
            lastFrameStart = Kest3::TimeMillis();
            last = frameOf(item);
            Kest3::SleepMs(2);
        }
        EXPECT_NE(item.phase(), phase) << "the step stayed in phase " << static_cast<int>(phase);
        return last;
    }

    // A button change at the screen's centre, folded into the polled state at once.
    static void pointer(bool down) { qftest::pointerAt(512, 384, down); }

    RUV::Loading::Blank own;
    RUV::Loading::Blank next;
    int64_t lastFrameStart = 0;
};

TEST_F(CommandSteps, TimedTextShowsForItsTimeOverItsBackgroundAndGoes) {
    RUV::RunText text;
    Step step("<RunText=hello Time=300 Color=ff0000 Background=bg_blue>", &own, &next);
    text.start(step.args);
    EXPECT_EQ(text.text(), u"HHHH");

    runWhile(text, RUV::Phase::FadingIn);
    // The text was shown during the last frame, so no earlier than that frame's start.
    const int64_t shownAt = lastFrameStart;
    const std::vector<uint32_t> shown = frameOf(text);
    // The background under the fixed three-quarter veil, the text at full strength above it.
    const qftest::Rgba veiledBlue = qftest::unpack(qftest::at(shown, 20, 20));
    EXPECT_EQ(veiledBlue.r, 0);
    EXPECT_EQ(veiledBlue.g, 0);
    EXPECT_GT(veiledBlue.b, 40);
    EXPECT_LT(veiledBlue.b, 90);
    const qftest::Rgba red = strongestTextPixel(shown, veiledBlue);
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g, 15);

    runWhile(text, RUV::Phase::Shown);
    EXPECT_GE(Kest3::TimeMillis() - shownAt, 300) << "shown for its time";
    runWhile(text, RUV::Phase::FadingOut);
    EXPECT_TRUE(text.isFinished());
    const std::vector<uint32_t> after = frameOf(text);
    const qftest::Rgba gone = strongestTextPixel(after, veiledBlue);
    EXPECT_LT(gone.r, 10) << "no text left after the step";
    text.destroy();
}

TEST_F(CommandSteps, TextColourStrings) {
    RUV::DefaultTextColour() = 0xFF00FF00;
    struct Case {
        const char* line;
        qftest::Rgba want;  // over the veiled blue background
        int tolerance;
    };
    const Case cases[] = {
        {"<RunText=hello AllowClick Background=bg_blue Color=ff0000>", {255, 0, 0, 255}, 10},
        {"<RunText=hello AllowClick Background=bg_blue Color=80ff0000>", {128, 0, 32, 255}, 20},
        {"<RunText=hello AllowClick Background=bg_blue Color=f00>", {0, 255, 0, 255}, 10},
        {"<RunText=hello AllowClick Background=bg_blue>", {255, 255, 255, 255}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RUV::RunText text;
        Step step(c.line, &own, &next);
        text.start(step.args);
        runWhile(text, RUV::Phase::FadingIn);
        const std::vector<uint32_t> shown = frameOf(text);
        const qftest::Rgba background = qftest::unpack(qftest::at(shown, 20, 20));
        EXPECT_TRUE(qftest::near(qftest::at(shown, 0, 0), background, 2));
        const qftest::Rgba got = strongestTextPixel(shown, background);
        EXPECT_NEAR(got.r, c.want.r, c.tolerance);
        EXPECT_NEAR(got.g, c.want.g, c.tolerance);
        EXPECT_NEAR(got.b, c.want.b, c.tolerance);
        text.destroy();
    }
    RUV::DefaultTextColour() = 0xFF200D0D;
}

TEST_F(CommandSteps, ClickEndsTextOnlyAfterItsFadeIn) {
    // The clock moves only when told, so the fade's 250 ms are crossed exactly where the test says.
    qftest::startFakeClock(1000);
    RUV::RunText text;
    Step step("<RunText=two AllowClick Background=bg_blue>", &own, &next);
    text.start(step.args);
    pointer(true);
    frameOf(text);
    qftest::advanceClock(200);
    frameOf(text);
    EXPECT_EQ(text.phase(), RUV::Phase::FadingIn) << "a click does not cut the fade-in short";
    qftest::advanceClock(100);
    frameOf(text);
    EXPECT_EQ(text.phase(), RUV::Phase::Shown);
    frameOf(text);
    EXPECT_EQ(text.phase(), RUV::Phase::FadingOut) << "the held button ends it once shown";
    pointer(false);
    qftest::advanceClock(251);
    frameOf(text);
    EXPECT_TRUE(text.isFinished()) << "after the next screen's fade-out time";
    qftest::stopFakeClock();
}

TEST_F(CommandSteps, ImageIsCentredAndEndsOnAClick) {
    RUV::RunImage image;
    Step step("<RunImage=Images/pic.png AllowClick>", &own, &next);
    image.start(step.args);
    runWhile(image, RUV::Phase::FadingIn);
    const std::vector<uint32_t> shown = frameOf(image);
    // 200 x 100 in the middle of 1024 x 768: x 412..611, y 334..433.
    EXPECT_TRUE(qftest::near(qftest::at(shown, 412, 334), {0, 255, 0, 255}, 4));
    EXPECT_TRUE(qftest::near(qftest::at(shown, 611, 433), {0, 255, 0, 255}, 4));
    EXPECT_TRUE(qftest::near(qftest::at(shown, 411, 334), {0, 0, 0, 255}, 4));
    EXPECT_TRUE(qftest::near(qftest::at(shown, 612, 433), {0, 0, 0, 255}, 4));

    for (int i = 0; i < 20; ++i) frameOf(image);
    EXPECT_EQ(image.phase(), RUV::Phase::Shown) << "waits for the click";
    pointer(true);
    frameOf(image);
    EXPECT_EQ(image.phase(), RUV::Phase::FadingOut);
    pointer(false);
    runWhile(image, RUV::Phase::FadingOut);
    EXPECT_TRUE(image.isFinished());
    image.destroy();
}

TEST_F(CommandSteps, ImageWithATimeEndsByItself) {
    RUV::RunImage image;
    Step step("<RunImage=data/Images/pic.png Time=100>", &own, &next);
    image.start(step.args);
    runWhile(image, RUV::Phase::FadingIn);
    const std::vector<uint32_t> shown = frameOf(image);
    EXPECT_TRUE(qftest::near(qftest::at(shown, 512, 384), {0, 255, 0, 255}, 4)) << "the path already in the data folder";
    runWhile(image, RUV::Phase::Shown);
    runWhile(image, RUV::Phase::FadingOut);
    EXPECT_TRUE(image.isFinished());
    image.destroy();
}

TEST_F(CommandSteps, SetBackgroundPutsThePictureBehindTheLoadingScreen) {
    RUV::Loading::NapisLoadingKropkiSlow& screen = RUV::Loading::SlowDotsScreen(false);
    RUV::SetBackground background;
    Step step("<SetBackground=bg_blue>", &screen, &screen);
    background.start(step.args);
    EXPECT_TRUE(background.isFinished());
    qftest::Rgba seen{};
    for (int i = 0; i < 500; ++i) {
        Kest3::BeginFrame();
        screen.drawContents();
        seen = qftest::unpack(qftest::at(qftest::endFrameAndGrab(), 20, 20));
        if (seen.b > 0) break;
        Kest3::SleepMs(5);
    }
    EXPECT_EQ(seen.r, 0);
    EXPECT_EQ(seen.g, 0);
    EXPECT_GT(seen.b, 0) << "the blue picture behind the veil";
}

TEST_F(CommandSteps, SoftwareCursorIsDrawnAtThePointerOnceLoaded) {
    qftest::pointerAt(300, 200, false);
    RUV::SoftwareCursor().Release();
    qftest::beginCleanFrame();
    RUV::DrawSoftwareCursor();
    EXPECT_TRUE(qftest::near(qftest::endFrameAndGrab(), 305, 205, {0, 0, 0, 255})) << "nothing before it is loaded";

    ASSERT_TRUE(RUV::SoftwareCursor().Load("Data/Images/pic.png"));
    qftest::beginCleanFrame();
    RUV::DrawSoftwareCursor();
    const std::vector<uint32_t> screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(screen, 305, 205, {0, 255, 0, 255}));
    EXPECT_TRUE(qftest::near(screen, 295, 195, {0, 0, 0, 255})) << "its top-left corner at the pointer";
    RUV::SoftwareCursor().Release();
}

} // namespace
