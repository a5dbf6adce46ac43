// Loading screens on a real window: veils, the slow-dots frame, its pictures and snapshots, read back
// as pixels.
#include "game/Loading.h"

#include "support/RenderSession.h"
#include "engine/platform/Clock.h"
#include "engine/render/BGLoader.h"
#include "engine/render/Render.h"
#include "game/ShellGlobals.h"
#include "text/BitmapFont.h"
#include "content/BitmapFontWriter.h"
#include "content/FontFace.h"
#include "content/Image.h"
#include "content/PngWriter.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using RUV::Loading::BlankScreen;
using RUV::Loading::SlowDotsScreen;

constexpr uint32_t White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF,
                   Yellow = 0xFFFFFF00;

std::string solidPng(int width, int height, uint32_t argb) {
    return qfcontent::encodePng(qfcontent::Image(width, height, argb));
}

std::string utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The screens are process-wide single instances, so the data folder and window are too.
qftest::TempDir* folder = nullptr;
qftest::ScopedWorkingDir* workingDir = nullptr;

class LoadingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder = new qftest::TempDir();
        folder->write("Data/blank.png", solidPng(16, 16, White));
        folder->write("Data/kropka_small.png", solidPng(8, 8, Red));
        folder->write("Data/loading.png", solidPng(64, 64, Green));
        folder->write("Data/loading_169.png", solidPng(64, 64, Blue));
        folder->write("Data/bg1.png", solidPng(64, 64, Yellow));
        folder->write("Data/lang.txt", utf16File(u"[loadscr]\r\n<loading>Wczytywanie^\r\n[/loadscr]\r\n"));
        workingDir = new qftest::ScopedWorkingDir(folder->path());
        ASSERT_TRUE(qftest::startRender());
        ASSERT_TRUE(RUV::BlankPicture().Load("Data/blank.png"));
        ASSERT_TRUE(RUV::BlankPicture().IsReady());
        qfcontent::FontFace face;
        ASSERT_TRUE(face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24));
        const auto font = qfcontent::buildBitmapFont(face, u"Wczytywanie");
        ASSERT_TRUE(qfcontent::writeBitmapFont(folder->path() / "Data/font.png", folder->path() / "Data/font.data", font));
        ASSERT_TRUE(RUV::GlobalFont().load("Data/font.png", "Data/font.data"));
    }
    void TearDown() override {
        delete workingDir;
        delete folder;
    }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new LoadingEnvironment);

// One frame of the slow-dots screen, ended without presenting so it can be read back.
std::vector<uint32_t> slowDotsFrame(bool wide) {
    Kest3::BeginFrame();
    SlowDotsScreen(wide).drawContents();
    return qftest::endFrameAndGrab();
}

// Pictures arrive from the loader thread; frames go on until the screen shows what is expected.
bool frameShows(bool wide, int x, int y, qftest::Rgba want) {
    for (int i = 0; i < 400; ++i) {
        if (qftest::near(qftest::at(slowDotsFrame(wide), x, y), want, 2)) return true;
        Kest3::SleepMs(5);
    }
    return false;
}

// A 255 picture under the slow-dots veil of opacity 136.
constexpr int Veiled = 255 - 136;

// Stepping the clock by hand: the dots advance every 19 ticks of 1/60 s, once per frame at most.
// First in the file, so the screen's very first frame happens here even when all cases share a process.
TEST(SlowDotsScreen, DotsStepEveryNineteenTicks) {
    static std::atomic<uint64_t> fakeNs{0};
    Kest3::SetClockSourceForTesting([] { return fakeNs.load(); });
    auto setTick = [](int64_t tick) { fakeNs = uint64_t(tick * 1'000'000 + 59) / 60 * 1000; };  // whole microseconds
    setTick(0);
    slowDotsFrame(false);
    // Wait until the dot picture has arrived, watching it through the loader's shared copy.
    Kest3::Picture* dot = Kest3::BGLoader_kest3::Instance().GetImage("Data/kropka_small.png", 1000);
    for (int i = 0; i < 400 && !dot->IsReady(); ++i) {
        slowDotsFrame(false);
        Kest3::SleepMs(5);
    }
    ASSERT_TRUE(dot->IsReady());
    Kest3::BGLoader_kest3::Instance().ReleaseImage(dot);

    struct Step {
        int64_t tick;
        int dots;
    };
    const Step steps[] = {{0, 0},  {18, 0}, {19, 1}, {37, 1},  {38, 2},  {57, 3},
                          {75, 3}, {76, 0}, {95, 1}, {300, 2}, {301, 2}, {319, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "tick " << s.tick);
        setTick(s.tick);
        const auto screen = slowDotsFrame(false);
        // Dot i stands at x = (i - 1) * 8 + 512 - 4, y = 384 + 200, 8 x 8.
        for (int i = 0; i < 3; ++i) {
            const bool red = qftest::near(qftest::at(screen, (i - 1) * 8 + 508 + 3, 587), {255, 0, 0, 255}, 2);
            EXPECT_EQ(red, i < s.dots) << "dot " << i;
        }
        EXPECT_TRUE(qftest::near(qftest::at(screen, 530, 587), {0, 0, 0, 255}, 2));
    }
    Kest3::SetClockSourceForTesting(nullptr);
}

TEST(LoadingVeil, OpacityFollowsTheFadeTime) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        int opacity;
    };
    RUV::ILoading& blank = BlankScreen();
    RUV::ILoading& slow = SlowDotsScreen(false);
    const Case cases[] = {
        {"blank fade in at 0", [&] { blank.drawFadeIn(0); }, 255},
        {"blank fade in at 125", [&] { blank.drawFadeIn(125); }, 128},
        {"blank fade in at 250", [&] { blank.drawFadeIn(250); }, 0},
        {"blank fade in long after", [&] { blank.drawFadeIn(INT_MAX); }, 0},
        {"blank fade in before it starts", [&] { blank.drawFadeIn(-100); }, 255},
        {"blank fade out at 0", [&] { blank.drawFadeOut(0); }, 0},
        {"blank fade out at 125", [&] { blank.drawFadeOut(125); }, 127},
        {"blank fade out at 250", [&] { blank.drawFadeOut(250); }, 255},
        {"blank fade out long after", [&] { blank.drawFadeOut(INT_MAX); }, 255},
        {"slow fade in at 125", [&] { slow.drawFadeIn(125); }, 128},
        {"slow fade in at 250", [&] { slow.drawFadeIn(250); }, 0},
        {"slow fade out at 125", [&] { slow.drawFadeOut(125); }, 68},
        {"slow fade out at 250", [&] { slow.drawFadeOut(250); }, 136},
        {"slow fade out long after", [&] { slow.drawFadeOut(INT_MAX); }, 136},
    };
    EXPECT_EQ(blank.fadeInTime(), 250);
    EXPECT_EQ(blank.fadeOutTime(), 250);
    EXPECT_EQ(slow.fadeInTime(), 250);
    EXPECT_EQ(slow.fadeOutTime(), 250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kest3::BeginFrame();
        // White under the veil, so what the veil takes away shows as its opacity.
        RUV::BlankPicture().Draw(0, 0, -1, 0, 0, -1, -1, 255, 0, White, Kest3::BlendAlpha, 0, 0, 64 * 4096, 48 * 4096);
        c.draw();
        const auto screen = qftest::endFrameAndGrab();
        for (auto [x, y] : {std::pair{0, 0}, std::pair{512, 384}, std::pair{1023, 767}}) {
            EXPECT_TRUE(qftest::near(qftest::at(screen, x, y), {255 - c.opacity, 255 - c.opacity, 255 - c.opacity, 255}, 1))
                << "at " << x << "," << y << ": " << std::hex << qftest::at(screen, x, y);
        }
    }
}

TEST(SlowDotsScreen, ShowsTheDefaultPictureBehindTheVeilInEachWidth) {
    SlowDotsScreen(false).setPicture("loading");
    EXPECT_TRUE(frameShows(false, 10, 10, {0, Veiled, 0, 255})) << "Data/loading.png";
    EXPECT_TRUE(frameShows(true, 10, 10, {0, 0, Veiled, 255})) << "Data/loading_169.png";
    // Outside the 64 x 64 picture only the veil over the cleared frame.
    EXPECT_TRUE(qftest::near(qftest::at(slowDotsFrame(false), 100, 100), {0, 0, 0, 255}, 2));
}

TEST(SlowDotsScreen, SetPictureAppliesAtTheNextFrame) {
    SlowDotsScreen(false).setPicture("bg1");
    EXPECT_TRUE(frameShows(false, 10, 10, {Veiled, Veiled, 0, 255})) << "Data/bg1.png";
    // There is no bg1_169.png: the wide class falls back to the default wide picture.
    EXPECT_TRUE(frameShows(true, 10, 10, {0, 0, Veiled, 255}));
    // A name with no picture at all falls back to the default one.
    SlowDotsScreen(false).setPicture("nosuch");
    EXPECT_TRUE(frameShows(false, 10, 10, {0, Veiled, 0, 255}));
}

TEST(SlowDotsScreen, SnapshotReplacesThePictureOfTheCurrentWidth) {
    SlowDotsScreen(false).setPicture("loading");
    ASSERT_TRUE(frameShows(false, 10, 10, {0, Veiled, 0, 255}));
    Kest3::Picture shot;
    ASSERT_TRUE(shot.Load("Data/bg1.png"));
    ASSERT_TRUE(shot.IsReady());
    SlowDotsScreen(false).takeSnapshot(&shot);
    Kest3::Picture* own = SlowDotsScreen(false).picture();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetWidth(), 1024);
    EXPECT_EQ(own->GetHeight(), 768);
    const auto screen = slowDotsFrame(false);
    EXPECT_TRUE(qftest::near(qftest::at(screen, 10, 10), {Veiled, Veiled, 0, 255}, 2));
    EXPECT_TRUE(qftest::near(qftest::at(screen, 63, 63), {Veiled, Veiled, 0, 255}, 2));
    EXPECT_TRUE(qftest::near(qftest::at(screen, 64, 64), {0, 0, 0, 255}, 2));
    // The other width class keeps its own picture.
    EXPECT_TRUE(frameShows(true, 10, 10, {0, 0, Veiled, 255}));
    // The snapshot stays until the requested name changes.
    EXPECT_TRUE(frameShows(false, 10, 10, {Veiled, Veiled, 0, 255}));
    SlowDotsScreen(false).setPicture("loading_again_missing");
    EXPECT_TRUE(frameShows(false, 10, 10, {0, Veiled, 0, 255}));
}

TEST(LoadingProgress, FramesPumpTheWindow) {
    EXPECT_FALSE(BlankScreen().progress(50));
    EXPECT_EQ(Kest3::LastFrameCounters().drawCalls, 0);
    EXPECT_EQ(BlankScreen().picture()->IsReady(), false);
    EXPECT_FALSE(SlowDotsScreen(false).progress(50));
    EXPECT_GT(Kest3::LastFrameCounters().drawCalls, 0);
}

// The word for "loading" from section "loadscr", white, centred, its line starting 160 below the middle.
TEST(LoadingText, CentredBelowTheMiddle) {
    const int width = RUV::GlobalFont().measure(std::u16string_view(u"Wczytywanie"), 0);
    ASSERT_GT(width, 40);
    std::vector<uint32_t> screen;
    {
        qftest::CaptureStdout out;
        screen = slowDotsFrame(false);
        EXPECT_EQ(out.text().find("[WARNING]"), std::string::npos) << "the text was not found";
    }
    int left = 1024, right = -1, top = 768, bottom = -1;
    for (int y = 400; y < 580; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const qftest::Rgba p = qftest::unpack(qftest::at(screen, x, y));
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, 512, 4);
    EXPECT_LE(right - left + 1, width);
    EXPECT_GT(right - left + 1, width - 8);
    EXPECT_GE(top, 544);
    EXPECT_LT(bottom, 544 + RUV::GlobalFont().lineHeight());
}

} // namespace
