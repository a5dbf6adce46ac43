// Fragment programs read from "Engine/shaders/%d_%d.txt" replace the built-in ones; a text the driver
// refuses is reported and the built-in program is used instead.
#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/render/Render.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

namespace {

struct Case {
    const char* name;
    const char* program;       // the text of Engine/shaders/0_1.txt
    qftest::Rgba drawn;         // a white picture drawn with blend 1
    bool reported;
};

void run(const Case& c) {
    qftest::TempDir dir;
    dir.write("Engine/shaders/0_1.txt", c.program);
    const std::string png = rtest::pngFile(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    dir.write("white.png", png);
    qftest::ScopedWorkingDir cwd(dir.path());
    std::string printed;
    {
        qftest::CaptureStdout out;
        qftest::startRender();
        printed = out.text();
    }
    ASSERT_NE(Kest3::GetRender(), nullptr);
    if (!Kest3::UsesFragmentPrograms()) GTEST_SKIP() << "fixed-function device";
    Kest3::Picture white;
    ASSERT_TRUE(white.Load("white.png"));
    ASSERT_TRUE(white.IsReady());
    qftest::clearScreen();
    Kest3::BeginFrame();
    white.Draw(100, 100);
    const auto screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(qftest::at(screen, 104, 104), c.drawn, 1)) << c.name << std::hex << " got " << qftest::at(screen, 104, 104);
    EXPECT_EQ(printed.find("Fragment program Engine/shaders/0_1.txt: ") != std::string::npos, c.reported) << c.name;
}

TEST(ShaderOverride, ReplacesTheBuiltInProgram) {
    run({"constant green", "!!ARBfp1.0\nMOV result.color, {0, 1, 0, 1};\nEND\n", {0, 255, 0, 255}, false});
}

TEST(ShaderOverride, RefusedTextFallsBackToTheBuiltInProgram) {
    run({"broken", "!!ARBfp1.0\nthis is not a program\nEND\n", {255, 255, 255, 255}, true});
}

} // namespace
