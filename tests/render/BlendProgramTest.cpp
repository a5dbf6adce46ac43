// Every blend program over a known background. The same cases run on the fragment-program device and
// on the fixed-function device (QF_RENDER_PARAMS=NOARB), so both must give these pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/render/Render.h"
#include "support/TempDir.h"

namespace {

struct Colour {
    double r, g, b;
};

// Straight-alpha source S (alpha a) over opaque destination D, per blend number.
using Formula = std::function<double(double s, double a, double d)>;
struct BlendCase {
    uint32_t blend;
    const char* program;
    Formula channel;
};

const BlendCase blends[] = {
    {0, "main2d_fill", [](double s, double, double) { return s; }},
    {1, "main2d", [](double s, double a, double d) { return a > 0 ? s * a + d * (1 - a) : d; }},
    {2, "main2d_add", [](double s, double, double d) { return s + d; }},
    {3, "main2d_mul", [](double s, double a, double d) { return s * d + d * (1 - a); }},
    {4, "main2d_mul2", [](double s, double, double d) { return s * d; }},
    {5, "main2d_composite", [](double s, double a, double d) { return s + d * (1 - a); }},
    {7, "main2d_add_alpha", [](double s, double a, double d) { return s * a + d; }},
};

struct Pair {
    uint32_t source;       // ARGB of the drawn picture
    uint32_t background;   // opaque ARGB underneath
};
const Pair pairs[] = {
    {0xFFC86432, 0xFF28A0DC},
    {0x80C86432, 0xFF28A0DC},
    {0x00C86432, 0xFF28A0DC},
    {0x40FFFFFF, 0xFF808080},
    {0xC0102030, 0xFFF0E0D0},
};

int expected(const Formula& f, uint32_t source, uint32_t background, int shift) {
    const double s = ((source >> shift) & 0xFF) / 255.0, a = (source >> 24) / 255.0, d = ((background >> shift) & 0xFF) / 255.0;
    return int(std::lround(std::clamp(f(s, a, d), 0.0, 1.0) * 255.0));
}

TEST(BlendPrograms, EachProgramGivesItsResultOnAKnownBackground) {
    ASSERT_TRUE(qftest::startRender());
    const char* words = std::getenv("QF_RENDER_PARAMS");
    EXPECT_EQ(Kest3::UsesFragmentPrograms(), !(words && std::string(words).find("NOARB") != std::string::npos) &&
                                                 !std::getenv("QF_EXPECT_FIXED_DEVICE"));
    qftest::TempDir dir;
    int file = 0;
    for (const Pair& pair : pairs) {
        Kest3::Picture source, background;
        ASSERT_TRUE(source.Load(dir.write("s" + std::to_string(file) + ".png", rtest::pngFile(8, 8, std::vector<uint32_t>(64, pair.source)))));
        ASSERT_TRUE(background.Load(dir.write("b" + std::to_string(file) + ".png", rtest::pngFile(8, 8, std::vector<uint32_t>(64, pair.background)))));
        ++file;
        ASSERT_TRUE(source.IsReady() && background.IsReady());
        qftest::clearScreen();
        Kest3::BeginFrame();
        float x = 0;
        for (const BlendCase& c : blends) {
            background.Draw(x, 0, -1, 0, 0, -1, -1, 255, 0, 0xFFFFFFFF, Kest3::BlendFill);
            source.Draw(x, 0, -1, 0, 0, -1, -1, 255, 0, 0xFFFFFFFF, c.blend);
            x += 16;
        }
        const auto screen = qftest::endFrameAndGrab();
        x = 0;
        for (const BlendCase& c : blends) {
            const qftest::Rgba want{expected(c.channel, pair.source, pair.background, 16),
                                   expected(c.channel, pair.source, pair.background, 8),
                                   expected(c.channel, pair.source, pair.background, 0), 255};
            const uint32_t got = qftest::at(screen, int(x) + 4, 4);
            EXPECT_TRUE(qftest::near(got, want, 1))
                << c.program << " source " << std::hex << pair.source << " over " << pair.background << ": got "
                << got << std::dec << " want " << want.r << "," << want.g << "," << want.b;
            x += 16;
        }
    }
}

} // namespace

// Opaque white shows the texture alone; any other colour multiplies it. Draws alternate between the two
// within one frame, so a device that keeps the last draw's colour setup shows up here.
TEST(BlendPrograms, ColourMultipliesTheTextureAndWhiteLeavesItAlone) {
    ASSERT_TRUE(qftest::startRender());
    qftest::TempDir dir;
    Kest3::Picture first, second;
    ASSERT_TRUE(first.Load(dir.write("first.png", rtest::pngFile(8, 8, std::vector<uint32_t>(64, 0xFFC86432)))));
    ASSERT_TRUE(second.Load(dir.write("second.png", rtest::pngFile(8, 8, std::vector<uint32_t>(64, 0xFF40A0E0)))));
    struct Case {
        Kest3::Picture* picture;
        uint32_t colour;
        qftest::Rgba want;
    };
    const Case cases[] = {
        {&first, 0xFFFFFFFF, {200, 100, 50, 255}},
        {&second, 0xFF00FF00, {0, 160, 0, 255}},
        {&first, 0xFF808080, {100, 50, 25, 255}},
        {&second, 0xFFFFFFFF, {64, 160, 224, 255}},
        {&first, 0xFFFFFFFF, {200, 100, 50, 255}},
    };
    for (uint32_t blend : {Kest3::BlendFill, Kest3::BlendAlpha}) {
        qftest::clearScreen();
        Kest3::BeginFrame();
        for (size_t i = 0; i < std::size(cases); ++i)
            cases[i].picture->Draw(float(i * 16), 0, -1, 0, 0, -1, -1, 255, 0, cases[i].colour, blend);
        const auto screen = qftest::endFrameAndGrab();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const uint32_t got = qftest::at(screen, int(i * 16) + 4, 4);
            EXPECT_TRUE(qftest::near(got, cases[i].want, 1)) << "blend " << blend << " draw " << i << " colour " << std::hex
                                                            << cases[i].colour << " got " << got;
        }
    }
}
