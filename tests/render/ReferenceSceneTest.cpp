// One scene drawn on every device path (parameter words and Mesa with extensions removed): a padded
// picture, a turned sprite, a DXT1 picture, a snapshot drawn back, and a fade.
#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/render/Render.h"
#include "support/TempDir.h"

namespace {

TEST(ReferenceScene, DrawsTheSameOnEveryDevicePath) {
    ASSERT_TRUE(qftest::startRender());
    qftest::TempDir dir;
    Kest3::Picture corners, block, shot;
    ASSERT_TRUE(corners.Load(dir.write("corners.png", rtest::pngFile(100, 50, rtest::quadrants(100, 50, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00)))));
    ASSERT_TRUE(block.Load(dir.write("block.dds", rtest::ddsBlockFile(32, 32, std::vector<uint32_t>(32 * 32, 0xFFFF8000), false))));
    ASSERT_TRUE(corners.IsReady() && block.IsReady());

    // The snapshot first, as a transition would take it.
    shot.CreateTarget(1024, 768);
    ASSERT_TRUE(shot.IsReady());
    Kest3::BeginFrame(shot);
    corners.Draw(600, 400);
    Kest3::EndFrame();

    qftest::clearScreen();
    Kest3::BeginFrame();
    shot.Draw(0, 0);
    corners.Draw(10, 20);
    corners.Draw(200, 200, -1, 0, 0, -1, -1, 255, 1024);
    block.Draw(400, 100, -1, 0, 0, -1, -1, 128);
    Kest3::GetRender()->SetFade(-0.5f);
    const auto screen = qftest::endFrameAndGrab();
    Kest3::GetRender()->SetFade(0.0f);

    struct Probe {
        int x, y;
        qftest::Rgba want;
    };
    const Probe probes[] = {
        {12, 22, {128, 0, 0, 255}}, {107, 67, {128, 128, 0, 255}}, {112, 73, {0, 0, 0, 255}},
        {270, 180, {128, 0, 0, 255}}, {230, 270, {128, 128, 0, 255}}, {220, 225, {0, 0, 0, 255}},
        {410, 110, {64, 32, 0, 255}}, {440, 140, {0, 0, 0, 255}},
        {605, 405, {128, 0, 0, 255}}, {695, 445, {128, 128, 0, 255}}, {710, 460, {0, 0, 0, 255}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(qftest::near(qftest::at(screen, p.x, p.y), p.want, 3))
            << "(" << p.x << ", " << p.y << ") " << std::hex << qftest::at(screen, p.x, p.y);
}

} // namespace
