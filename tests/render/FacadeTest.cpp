// Drawing through the render facade on a real window: placement, turning, scaling, alpha, blends that
// draw nothing, fades, batching and pictures handed over from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "support/TempDir.h"

namespace {

using qftest::at;
using qftest::near;
using qftest::Rgba;

constexpr uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;
const Rgba RedPx{255, 0, 0, 255}, GreenPx{0, 255, 0, 255}, BluePx{0, 0, 255, 255}, YellowPx{255, 255, 0, 255},
    BlackPx{0, 0, 0, 255};

class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qftest::startRender());
        const std::string png = rtest::pngFile(100, 50, rtest::quadrants(100, 50, Red, Green, Blue, Yellow));
        ASSERT_TRUE(picture.Load(dir.write("corners.png", png)));
        ASSERT_TRUE(picture.IsReady());
        ASSERT_TRUE(white.Load(dir.write("white.png", rtest::pngFile(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF)))));
        ASSERT_TRUE(white.IsReady());
        qftest::clearScreen();
    }

    struct Probe {
        int x, y;
        Rgba want;
    };
    void expectPixels(const std::vector<uint32_t>& screen, std::initializer_list<Probe> probes) {
        for (const Probe& p : probes)
            EXPECT_TRUE(near(at(screen, p.x, p.y), p.want, 2)) << "pixel (" << p.x << ", " << p.y << ") is "
                                                              << std::hex << at(screen, p.x, p.y);
    }

    qftest::TempDir dir;
    Kest3::Picture picture;
    Kest3::Picture white;
};

TEST_F(Facade, PictureCoversExactlyItsRectangleWithTheCornersRightSideUp) {
    EXPECT_EQ(picture.GetWidth(), 100);
    EXPECT_EQ(picture.GetHeight(), 50);
    Kest3::BeginFrame();
    ASSERT_TRUE(picture.Draw(10, 20));
    const auto screen = qftest::endFrameAndGrab();
    expectPixels(screen, {
        {10, 20, RedPx}, {109, 20, GreenPx}, {10, 69, BluePx}, {109, 69, YellowPx},
        {9, 20, BlackPx}, {10, 19, BlackPx}, {110, 20, BlackPx}, {109, 19, BlackPx},
        {9, 69, BlackPx}, {10, 70, BlackPx}, {110, 69, BlackPx}, {109, 70, BlackPx},
    });
}

TEST_F(Facade, QuarterTurnAboutTheCentre) {
    Kest3::BeginFrame();
    picture.Draw(200, 200, -1, 0, 0, -1, -1, 255, 1024);
    const auto screen = qftest::endFrameAndGrab();
    // 100 x 50 centred on (250, 225) becomes 50 x 100; the top-left quadrant turns to the top-right.
    expectPixels(screen, {
        {270, 180, RedPx}, {230, 180, BluePx}, {270, 270, GreenPx}, {230, 270, YellowPx},
        {225, 200, BluePx}, {274, 200, RedPx}, {250, 175, RedPx}, {250, 274, GreenPx},
        {224, 225, BlackPx}, {275, 225, BlackPx}, {250, 174, BlackPx}, {250, 275, BlackPx},
    });
}

TEST_F(Facade, DoubleWidthThenQuarterTurn) {
    Kest3::BeginFrame();
    picture.Draw(200, 200, -1, 0, 0, -1, -1, 255, 1024, 0xFFFFFFFF, Kest3::BlendAlpha, 2048, 2048, 8192, 4096);
    const auto screen = qftest::endFrameAndGrab();
    // 200 x 50 before turning: 50 wide and 200 tall about (250, 225). Stretched texels at the far
    // edges filter with the transparent padding, so the probes stay one pixel inside there.
    expectPixels(screen, {
        {250, 125, RedPx}, {250, 323, GreenPx}, {225, 200, BluePx}, {274, 200, RedPx},
        {250, 124, BlackPx}, {250, 325, BlackPx}, {224, 200, BlackPx}, {275, 200, BlackPx},
    });
}

TEST_F(Facade, ScaleWithoutTurnGrowsAboutThePivot) {
    Kest3::BeginFrame();
    picture.Draw(200, 200, -1, 0, 0, -1, -1, 255, 0, 0xFFFFFFFF, Kest3::BlendAlpha, 0, 0, 8192, 8192);
    const auto screen = qftest::endFrameAndGrab();
    expectPixels(screen, {{200, 200, RedPx}, {398, 298, YellowPx}, {400, 250, BlackPx}, {300, 300, BlackPx}});
}

// Pictures on the pixel grid at their own size are sampled nearest; anything else must still filter.
TEST_F(Facade, ChequerStaysSharpOnTheGridAndFiltersOffIt) {
    std::vector<uint32_t> chequer(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) chequer[size_t(y * 16 + x)] = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
    Kest3::Picture board;
    ASSERT_TRUE(board.Load(dir.write("chequer.png", rtest::pngFile(16, 16, chequer))));
    struct Case {
        float x;
        bool sharp;
    };
    // The last case comes back to the grid after a filtered frame.
    for (const Case c : {Case{300, true}, Case{300.5f, false}, Case{301, true}}) {
        qftest::clearScreen();
        Kest3::BeginFrame();
        board.Draw(c.x, 300);
        const auto screen = qftest::endFrameAndGrab();
        for (int x = 304; x < 310; ++x) {
            const int red = qftest::unpack(at(screen, x, 305)).r;
            if (c.sharp)
                EXPECT_EQ(red, (x - int(c.x) + 5) % 2 ? 255 : 0) << "x " << c.x << " pixel " << x;
            else
                EXPECT_NEAR(red, 128, 2) << "x " << c.x << " pixel " << x;
        }
    }
}

TEST_F(Facade, AlphaArgumentScalesTheColourAlpha) {
    struct Case {
        uint8_t alpha;
        uint32_t colour;
        int want;
    };
    // ((alpha + 1) x A) / 256, then blended over black.
    const Case cases[] = {{128, 0xFFFFFFFF, 128}, {255, 0x80FFFFFF, 128}, {0, 0xFFFFFFFF, 0}, {64, 0x80FFFFFF, 32}};
    for (const Case& c : cases) {
        qftest::clearScreen();
        Kest3::BeginFrame();
        white.Draw(300, 300, -1, 0, 0, -1, -1, c.alpha, 0, c.colour);
        const auto screen = qftest::endFrameAndGrab();
        EXPECT_TRUE(near(at(screen, 304, 304), Rgba{c.want, c.want, c.want, 255}, 1))
            << "alpha " << int(c.alpha) << " colour " << std::hex << c.colour << " gave " << at(screen, 304, 304);
    }
}

TEST_F(Facade, BlendsWithoutAProgramDrawNothing) {
    for (uint32_t blend : {6u, 8u, 9u, 1000u}) {
        Kest3::BeginFrame();
        EXPECT_TRUE(picture.Draw(10, 20, -1, 0, 0, -1, -1, 255, 0, 0xFFFFFFFF, blend));
        const auto screen = qftest::endFrameAndGrab();
        EXPECT_TRUE(near(at(screen, 50, 40), BlackPx, 0)) << "blend " << blend;
        EXPECT_EQ(Kest3::LastFrameCounters().drawCalls, 0) << "blend " << blend;
    }
}

TEST_F(Facade, FadeCoversTheWholeFrame) {
    struct Case {
        float fade;
        Rgba onPicture;
        Rgba onBlack;
    };
    // The picture is (200, 100, 50); a fade of -0.5 halves it, +0.5 moves it halfway to white.
    const Case cases[] = {
        {-0.5f, {100, 50, 25, 255}, {0, 0, 0, 255}},
        {0.5f, {228, 178, 153, 255}, {128, 128, 128, 255}},
        {0.0f, {200, 100, 50, 255}, {0, 0, 0, 255}},
    };
    Kest3::Picture solid;
    ASSERT_TRUE(solid.Load(dir.write("solid.png", rtest::pngFile(16, 16, std::vector<uint32_t>(256, 0xFFC86432)))));
    ASSERT_TRUE(solid.IsReady());
    for (const Case& c : cases) {
        qftest::clearScreen();
        Kest3::GetRender()->SetFade(c.fade);
        Kest3::BeginFrame();
        solid.Draw(500, 500);
        const auto screen = qftest::endFrameAndGrab();
        EXPECT_TRUE(near(at(screen, 505, 505), c.onPicture, 1)) << "fade " << c.fade << " gave " << std::hex << at(screen, 505, 505);
        EXPECT_TRUE(near(at(screen, 0, 0), c.onBlack, 1)) << "fade " << c.fade;
        EXPECT_TRUE(near(at(screen, 1023, 767), c.onBlack, 1)) << "fade " << c.fade;
    }
    Kest3::GetRender()->SetFade(0.0f);
}

TEST_F(Facade, ConsecutiveDrawsOfOneImageAndBlendShareADrawCall) {
    struct Case {
        const char* sequence;  // A = picture, B = white, a = picture with blend 2
        int drawCalls;
    };
    const Case cases[] = {{"AAABA", 3}, {"A", 1}, {"AAAAAAAA", 1}, {"ABAB", 4}, {"AAaA", 3}, {"", 0}};
    for (const Case& c : cases) {
        Kest3::BeginFrame();
        float x = 0;
        for (const char* s = c.sequence; *s; ++s, x += 20) {
            if (*s == 'B') white.Draw(x, 0);
            else picture.Draw(x, 0, -1, 0, 0, -1, -1, 255, 0, 0xFFFFFFFF, *s == 'a' ? Kest3::BlendAdd : Kest3::BlendAlpha);
        }
        Kest3::GetRender()->EndFrame(0, 1);
        EXPECT_EQ(Kest3::LastFrameCounters().drawCalls, c.drawCalls) << c.sequence;
    }
}

TEST_F(Facade, PictureLoadedElsewhereWaitsForAFrameThatCanTakeItsLock) {
    Kest3::Picture late;
    std::atomic<bool> loaded{false};
    std::thread loader([&] {
        EXPECT_TRUE(late.Load(dir.str() + "/corners.png"));
        loaded = true;
    });
    // The upload runs on this thread at a frame's clear.
    while (!loaded) {
        Kest3::BeginFrame();
        Kest3::GetRender()->EndFrame(0, 1);
    }
    loader.join();

    std::atomic<bool> holding{false}, letGo{false};
    std::thread holder([&] {
        std::lock_guard<Kest3::SystemMutex> lock(late.PendingMutex());
        holding = true;
        while (!letGo) std::this_thread::yield();
    });
    while (!holding) std::this_thread::yield();
    Kest3::BeginFrame();
    EXPECT_FALSE(late.Draw(10, 20));
    auto screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(near(at(screen, 10, 20), BlackPx, 0));
    letGo = true;
    holder.join();

    qftest::clearScreen();
    Kest3::BeginFrame();
    EXPECT_TRUE(late.Draw(10, 20));
    screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(near(at(screen, 10, 20), RedPx, 2));
}

// The main thread keeps drawing a picture while another thread loads a new file into it: every frame
// draws the old image or the new one, and a failed load empties the picture only when a frame takes
// the outcome over.
TEST_F(Facade, ReloadFromAnotherThreadKeepsThePictureDrawableUntilTheTakeover) {
    // Returns the load's result and how many frames found nothing to draw while it ran.
    auto reloadElsewhere = [&](const std::string& path, bool& result) {
        std::atomic<bool> done{false};
        std::thread loader([&] {
            result = picture.Load(path);
            done = true;
        });
        int missed = 0;
        // The upload runs on this thread at a frame's clear.
        while (!done) {
            Kest3::BeginFrame();
            if (!picture.Draw(10, 20)) ++missed;
            Kest3::GetRender()->EndFrame(0, 1);
        }
        loader.join();
        return missed;
    };
    const Rgba WhitePx{255, 255, 255, 255};
    bool loaded = false;
    EXPECT_EQ(reloadElsewhere(dir.str() + "/white.png", loaded), 0);
    EXPECT_TRUE(loaded);
    qftest::clearScreen();
    Kest3::BeginFrame();
    EXPECT_TRUE(picture.Draw(10, 20));
    auto screen = qftest::endFrameAndGrab();
    expectPixels(screen, {{10, 20, WhitePx}, {17, 27, WhitePx}, {18, 28, BlackPx}});
    EXPECT_EQ(picture.GetWidth(), 8);

    reloadElsewhere(dir.str() + "/missing.png", loaded);
    EXPECT_FALSE(loaded);
    qftest::clearScreen();
    Kest3::BeginFrame();
    EXPECT_FALSE(picture.Draw(10, 20));
    screen = qftest::endFrameAndGrab();
    expectPixels(screen, {{10, 20, BlackPx}});
    EXPECT_EQ(picture.GetWidth(), 0);
}

// A second load from another thread replaces an image no frame has taken over yet; that image waits
// for this thread to destroy its texture, while this thread asks the picture for its size every frame.
TEST_F(Facade, TwoReloadsElsewhereWhileTheMainThreadAsksForTheSize) {
    Kest3::Picture reloaded;
    std::atomic<bool> done{false};
    bool first = false, second = false;
    std::thread loader([&] {
        first = reloaded.Load(dir.str() + "/corners.png");
        second = reloaded.Load(dir.str() + "/white.png");
        done = true;
    });
    std::set<int> widths, heights;
    while (!done) {
        Kest3::BeginFrame();
        // Many controls ask for their pictures' sizes in one frame; most of the frame is spent here.
        for (int control = 0; control < 2000; ++control) {
            widths.insert(reloaded.GetWidth());
            heights.insert(reloaded.GetHeight());
        }
        Kest3::GetRender()->EndFrame(0, 1);
    }
    loader.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(reloaded.GetWidth(), 8);
    EXPECT_EQ(reloaded.GetHeight(), 8);
    qftest::clearScreen();
    Kest3::BeginFrame();
    EXPECT_TRUE(reloaded.Draw(10, 20));
    const auto screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(near(at(screen, 12, 22), Rgba{255, 255, 255, 255}, 0));
    // Nothing yet, the first picture's size or the second's.
    for (int w : widths) EXPECT_TRUE(w == 0 || w == 100 || w == 8) << w;
    for (int h : heights) EXPECT_TRUE(h == 0 || h == 50 || h == 8) << h;
}

TEST_F(Facade, SnapshotIntoAPictureTarget) {
    Kest3::Picture shot;
    shot.CreateTarget(1024, 768);
    ASSERT_TRUE(shot.IsReady());
    Kest3::BeginFrame(shot);
    picture.Draw(10, 20);
    Kest3::EndFrame();
    Kest3::BeginFrame();
    // Without framebuffer objects the target lives in the back buffer at a power-of-two resolution
    // (1024 x 512 here), so the probes keep two pixels away from the picture's edges.
    EXPECT_TRUE(near(shot.GetPixel(12, 22), RedPx, 2));
    EXPECT_TRUE(near(shot.GetPixel(107, 22), GreenPx, 2));
    EXPECT_TRUE(near(shot.GetPixel(12, 67), BluePx, 2));
    EXPECT_TRUE(near(shot.GetPixel(107, 67), YellowPx, 2));
    EXPECT_TRUE(near(shot.GetPixel(7, 40), BlackPx, 0));
    EXPECT_TRUE(near(shot.GetPixel(50, 73), BlackPx, 0));
    EXPECT_TRUE(near(shot.GetPixel(500, 500), BlackPx, 0));
    EXPECT_EQ(shot.GetPixel(1024, 0), 0u);
    EXPECT_EQ(shot.GetPixel(-1, 0), 0u);
    // The snapshot draws like any picture.
    qftest::clearScreen();
    Kest3::BeginFrame();
    shot.Draw(0, 0);
    const auto screen = qftest::endFrameAndGrab();
    expectPixels(screen, {{12, 22, RedPx}, {107, 67, YellowPx}, {112, 73, BlackPx}});
}

} // namespace
