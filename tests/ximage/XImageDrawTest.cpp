/*
 * Checks that loaded XImage pictures put the expected pixels on screen. The fixture writes an art
 * folder to a temporary directory, reads it back as a layer list and loads every group into one
 * XImageSet. Each test then advances time or sets draw arguments, draws into a freshly cleared
 * frame, grabs the screen and probes single pixels against expected colours within a tolerance.
 * All of it needs a working OpenGL window.
 */
#include "ximage/PsdLayerList.h"
#include "ximage/XImage.h"

#include "content/ArtFolder.h"
#include "content/Image.h"
#include "engine/platform/Rand.h"
#include "engine/render/Render.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected probe colours; Black is what a probe reads where nothing was drawn over the cleared
// frame.
constexpr qftest::Rgba Black{0, 0, 0}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};

class XImageDraw : public ::testing::Test {
protected:
    // Each test grabs the framebuffer, so without a window there is nothing to check and the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(qftest::startRender()) << "no OpenGL window (run under Xvfb)"; }

    // Writes the art folder and loads every XImage.
    void load(const qfcontent::ArtFolder& art) {
        // Kept in a member so later checks can use the same path that was written and read.
        folder = (dir.path() / "art").string();
        ASSERT_TRUE(art.write(folder));
        list.read(folder);
        // The loop has no increment of its own: loadNext moves i past the layers it consumed, a
        // group or a single layer.
        for (int i = 0; i < static_cast<int>(list.layers.size());) set.loadNext(folder, list, i, nullptr);
    }

    qftest::TempDir dir;
    std::string folder;
    PsdLayerList list;
    XImageSet set;
};

// 8 x 8 pictures in plain colours; parameter layers carry a transparent pixel.
const qfcontent::Image redSquare(8, 8, 0xFFFF0000), greenSquare(8, 8, 0xFF00FF00), blueSquare(8, 8, 0xFF0000FF),
    whiteSquare(8, 8, 0xFFFFFFFF), clearPixel(1, 1);

// The mover's x runs 0 to 100 over one second, so the picture at 100 shifts 10 px per 100 ms: 104,
// 114, 124, then 154 after 500 ms, and back at 104 once the loop wraps at 1000 ms. The fader's
// alpha climbs to full over the same second.
TEST_F(XImageDraw, AnimatedPicturesAtGivenTimes) {
    qfcontent::ArtFolder art(1024, 768);
    art.beginGroup("<xi=frames speed=10>");
    art.addLayer("red.png", "<frame>", 20, 30, redSquare);
    art.addLayer("green.png", "<frame>", 20, 30, greenSquare);
    art.addLayer("blue.png", "<frame>", 20, 30, blueSquare);
    art.endGroup();
    art.beginGroup("<xi=mover>");
    art.addLayer("mover_x.png", "<x anim=loop,0,100,1s>", 0, 0, clearPixel);
    art.addLayer("mover.png", "<image>", 100, 100, whiteSquare);
    art.endGroup();
    art.beginGroup("<xi=fader>");
    art.addLayer("fader_alpha.png", "<alpha anim=fadein,1s>", 0, 0, clearPixel);
    art.addLayer("fader.png", "<image>", 300, 300, whiteSquare);
    art.endGroup();
    load(art);
    ASSERT_EQ(set.size(), 3u);

    // One screen point and the colour it should show.
    struct Probe {
        int x, y;
        qftest::Rgba want;
    };
    struct Case {
        int step;  // milliseconds since the previous case
        std::vector<Probe> probes;
    } const cases[] = {
        {0, {{24, 34, Blue}, {104, 104, White}, {154, 104, Black}, {304, 304, Black}}},
        {100, {{24, 34, Green}, {114, 104, White}, {104, 104, Black}, {304, 304, {26, 26, 26}}}},
        {100, {{24, 34, Red}, {124, 104, White}}},
        {300, {{24, 34, Red}, {154, 104, White}, {304, 304, {128, 128, 128}}}},
        {500, {{104, 104, White}, {304, 304, White}}},
    };
    for (const auto& c : cases) {
        // Steps add up, so the five cases are seen at 0, 100, 200, 500 and 1000 ms of picture
        // time.
        set.updateAll(c.step);
        qftest::beginCleanFrame();
        set.drawAll(0, 0, 1, 1);
        const auto screen = qftest::endFrameAndGrab();
        for (const auto& p : c.probes) {
            const qftest::Rgba got = qftest::pixel(screen, p.x, p.y);
            // A tolerance of 4 absorbs rounding in blended values, such as 26 for an alpha of 0.1
            // (25.5 of 255).
            EXPECT_TRUE(qftest::near(screen, p.x, p.y, p.want, 4))
                << "after " << c.step << " ms at " << p.x << "," << p.y << ": " << got.r << " " << got.g << " " << got.b;
        }
    }
}

// The colour layer tints the white square to magenta, and the draw arguments move, scale and fade
// it.
TEST_F(XImageDraw, OffsetScaleColourAndAlphaFactor) {
    qfcontent::ArtFolder art(1024, 768);
    art.beginGroup("<xi=tinted>");
    art.addLayer("colour.png", "<color=255,0,255>", 0, 0, clearPixel);
    art.addLayer("white.png", "<image>", 40, 40, whiteSquare);
    art.endGroup();
    load(art);
    XImage& x = *set.find("tinted");

    qftest::beginCleanFrame();
    x.draw(10, 20, 1, 1, 1.0f);
    auto screen = qftest::endFrameAndGrab();
    // The square at 40,40 drawn with offset 10,20 covers 50..58 by 60..68, so 54,64 is inside and
    // 44,44 is left bare.
    EXPECT_TRUE(qftest::near(screen, 54, 64, {255, 0, 255}));
    EXPECT_TRUE(qftest::near(screen, 44, 44, Black));

    // Scale 2 doubles the position and the size (about the picture's centre).
    qftest::beginCleanFrame();
    // The probes expect the position to double to 80 and the 8 px square to grow to 16 px about
    // its centre at 84, covering 76..92.
    x.draw(0, 0, 2, 2, 1.0f);
    screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(screen, 84, 84, {255, 0, 255}));
    EXPECT_TRUE(qftest::near(screen, 78, 84, {255, 0, 255}));   // grown to the left of 80 by the centre pivot
    EXPECT_TRUE(qftest::near(screen, 72, 84, Black));

    qftest::beginCleanFrame();
    x.draw(0, 0, 1, 1, 0.5f);
    screen = qftest::endFrameAndGrab();
    // An alpha factor of 0.5 over black halves the magenta: 255 × 0.5 is about 128.
    EXPECT_TRUE(qftest::near(screen, 44, 44, {128, 0, 128}, 4));

    // Dead and paused pictures draw nothing.
    x.paused = 1;
    qftest::beginCleanFrame();
    x.draw(0, 0, 1, 1, 1.0f);
    screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(screen, 44, 44, Black));
}

TEST_F(XImageDraw, ExpressionsReadTheScreenAndThePicture) {
    qfcontent::ArtFolder art(1024, 768);
    art.beginGroup("<xi=sized speed=10>");
    art.addLayer("x.png", "<x=(scr_width(0)-img_width(0))>", 0, 0, clearPixel);
    art.addLayer("red.png", "<frame>", 0, 0, redSquare);
    art.endGroup();
    load(art);
    XImage& x = *set.find("sized");
    const ExprContext context = x.context(&x.state);
    // The context is built from the picture's own state, so img_ functions see its 8 x 8 frame and
    // scr_ functions the 1024 x 768 document.
    EXPECT_FLOAT_EQ(Expression::evaluate("scr_width(0)", context), 1024);
    EXPECT_FLOAT_EQ(Expression::evaluate("scr_height(0)", context), 768);
    EXPECT_NEAR(Expression::evaluate("scr_aspect(0)", context), 1024.0f / 768.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Expression::evaluate("img_width(0)*img_height(0)", context), 64);
    // The x layer came before the frame existed, but the reset that finishes loading evaluates it again.
    EXPECT_FLOAT_EQ(x.state.p[PX], 1016);
}

TEST_F(XImageDraw, ParticlesDrawWithTheirTemplatesPicture) {
    // A fixed seed makes the particle count and positions repeat from run to run.
    Kest3::SRand(11);
    qfcontent::ArtFolder art(1024, 768);
    art.beginGroup("<xi=dot type=particle>");
    art.addLayer("green.png", "<image>", 0, 0, greenSquare);
    art.endGroup();
    art.beginGroup("<xi=spray>");
    art.addLayer("spray.png", "<emiter emit=dot speed=100>", 500, 500, qfcontent::Image(40, 40));
    art.endGroup();
    load(art);
    XImage& spray = *set.find("spray");
    set.updateAll(1000);
    // After one second this seed and emitter settings yield exactly 99 live particles.
    ASSERT_EQ(spray.particles.size(), 99u);

    qftest::beginCleanFrame();
    set.drawAll(0, 0, 1, 1);
    const auto screen = qftest::endFrameAndGrab();
    int green = 0, outside = 0;
    for (int y = 480; y < 560; ++y)
        for (int x = 480; x < 560; ++x) {
            const bool lit = qftest::near(screen, x, y, Green, 8);
            if (!lit) continue;
            // The 40 x 40 emitter area at 500..540, widened by half a dot (4 px) on each side; a
            // lit pixel beyond it counts as a stray.
            if (x >= 496 && x < 544 && y >= 496 && y < 544) ++green;
            else ++outside;
        }
    EXPECT_GT(green, 600);  // 99 overlapping 8 x 8 dots over a 40 x 40 area
    EXPECT_EQ(outside, 0);
    // One picture, one blend: the whole particle layer is one draw call.
    EXPECT_LE(Kest3::LastFrameCounters().drawCalls, 2);
}

} // namespace
