// Pictures from file bytes: padding to powers of two, the way up of every format, the "jpga" alpha
// part, the read-back cache, bad files, and destroying images that are queued for drawing.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/CRender.h"
#include "engine/render/Image_low.h"
#include "engine/render/Render.h"
#include "engine/render/RenderImage.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

namespace {

using qftest::Rgba;

// Opaque ARGB colours whose channels are only 0xE0 or 0x10, so even the lossy tolerances below
// cannot mistake one for another. The expectations spell them as {R, G, B, A}; for example, Red
// 0xFFE01010 becomes {0xE0, 0x10, 0x10, 255}.
constexpr uint32_t Red = 0xFFE01010, Green = 0xFF10E010, Blue = 0xFF1010E0, Yellow = 0xFFE0E010;

// Each test first starts the renderer and gets its own temporary directory to write picture files
// into.
class Images : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running when the renderer cannot start.
    void SetUp() override { ASSERT_TRUE(qftest::startRender()); }
    qftest::TempDir dir;
};

TEST_F(Images, PictureIsPaddedToPowersOfTwoAtTheUpperLeft) {
    // 100 x 50 is a power of two in neither direction, so the texture should round each side up to
    // the next power of two: 128 x 64.
    const std::string path = dir.write("pad.png", rtest::pngFile(100, 50, rtest::quadrants(100, 50, Red, Green, Blue, Yellow)));
    Kest3::Picture picture;
    std::string printed;
    {
        // Standard output is captured only around Load, so the text must be exactly the single
        // padding line.
        qftest::CaptureStdout out;
        picture.Load(path);
        printed = out.text();
    }
    ASSERT_TRUE(picture.IsReady());
    EXPECT_EQ(printed, path + " PADDED 100x50 -> 128x64\n");
    auto* image = static_cast<Kest3::Image_low*>(picture.GetCurrentImage());
    int width = 0, height = 0;
    // The texture reports the padded size, while the picture itself still reads as 100 x 50 in the
    // checks below.
    image->GetRenderImage()->TextureSize(width, height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    // PNG is lossless, so a tolerance of 0 applies. Finding the red upper-left quadrant at (0, 0)
    // shows that the picture sits in the upper-left corner of the padded texture.
    EXPECT_TRUE(qftest::near(picture.GetPixel(0, 0), {0xE0, 0x10, 0x10, 255}, 0));
    EXPECT_TRUE(qftest::near(picture.GetPixel(99, 49), {0xE0, 0xE0, 0x10, 255}, 0));
    EXPECT_EQ(picture.GetPixel(0, 0) >> 24, 255u);
    // Column 100 and row 50 are the first positions outside the 100 x 50 picture, and the picture
    // reads 0 there.
    EXPECT_EQ(picture.GetPixel(100, 0), 0u);
    EXPECT_EQ(picture.GetPixel(0, 50), 0u);
    // The padding is transparent black at the right and bottom of the picture.
    EXPECT_EQ(image->GetPixel(127, 63), 0u);
    // Read through the image rather than the picture, column 100 is padding and holds 0.
    EXPECT_EQ(image->GetPixel(100, 10), 0u);
}

// The name gives the file extension and labels failures. The make function turns ARGB pixels into
// file bytes. The tolerance is the per-channel difference that qftest::near accepts, which is
// wider for the lossy JPEG and DXT encodings.
struct FormatCase {
    const char* name;
    std::function<std::string(const std::vector<uint32_t>&)> make;
    int tolerance;
};

TEST_F(Images, EveryFormatDrawsAndReadsTheSameWayUp) {
    // This 64 x 32 picture has four 32 x 16 quadrants.
    const std::vector<uint32_t> argb = rtest::quadrants(64, 32, Red, Green, Blue, Yellow);
    const FormatCase cases[] = {
        {"png", [](const auto& p) { return rtest::pngFile(64, 32, p); }, 0},
        {"jpeg", [](const auto& p) { return rtest::jpegFile(64, 32, p); }, 12},
        {"jpga", [](const auto& p) { return rtest::jpgaFile(rtest::jpegFile(64, 32, p), ""); }, 12},
        {"dds", [](const auto& p) { return rtest::ddsBgraFile(64, 32, p); }, 0},
        {"dxt1", [](const auto& p) { return rtest::ddsBlockFile(64, 32, p, false); }, 8},
        {"dxt5", [](const auto& p) { return rtest::ddsBlockFile(64, 32, p, true); }, 8},
    };
    // Expected colours in the order upper-left, upper-right, lower-left, lower-right, which
    // matches the order of the quadrants() arguments.
    const Rgba want[4] = {{0xE0, 0x10, 0x10, 255}, {0x10, 0xE0, 0x10, 255}, {0x10, 0x10, 0xE0, 255}, {0xE0, 0xE0, 0x10, 255}};
    // Each probe sits inside its quadrant and away from the borders, where JPEG and block
    // compression blend neighbouring colours.
    const int probeX[4] = {8, 56, 8, 56}, probeY[4] = {4, 4, 28, 28};
    for (const FormatCase& c : cases) {
        Kest3::Picture picture;
        ASSERT_TRUE(picture.Load(dir.write(std::string("p.") + c.name, c.make(argb)))) << c.name;
        ASSERT_TRUE(picture.IsReady()) << c.name;
        EXPECT_EQ(picture.GetWidth(), 64) << c.name;
        EXPECT_EQ(picture.GetHeight(), 32) << c.name;
        // Clearing before each case keeps pixels left by the previous format from passing for this
        // one.
        qftest::clearScreen();
        Kest3::BeginFrame();
        // Picture pixel (x, y) lands at screen (300 + x, 200 + y). A picture drawn upside down
        // would put blue and yellow under the top probes.
        picture.Draw(300, 200);
        const auto screen = qftest::endFrameAndGrab();
        for (int q = 0; q < 4; ++q) {
            // The drawn screen and the CPU read-back are checked against the same expectation, so
            // the two paths must agree on which way is up.
            EXPECT_TRUE(qftest::near(qftest::at(screen, 300 + probeX[q], 200 + probeY[q]), want[q], c.tolerance))
                << c.name << " drawn quadrant " << q << std::hex << " got " << qftest::at(screen, 300 + probeX[q], 200 + probeY[q]);
            EXPECT_TRUE(qftest::near(picture.GetPixel(probeX[q], probeY[q]), want[q], c.tolerance))
                << c.name << " read quadrant " << q << std::hex << " got " << picture.GetPixel(probeX[q], probeY[q]);
        }
    }
}

// 50 rows end in a block with two rows in use; the smaller levels (25, 6) do the same.
TEST_F(Images, DxtPicturesWithPartialBlockRowsStandUprightAtTheirOwnSize) {
    // Rows 0-3 are red, rows 4-47 green and rows 48-49 blue. 50 rows make twelve full 4-row blocks
    // plus one block with only two rows in use.
    std::vector<uint32_t> argb(64 * 50, Green);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 50; ++y)
            if (y < 4 || y >= 48) argb[size_t(y) * 64 + size_t(x)] = y < 4 ? Red : Blue;
    struct Probe {
        int y;
        Rgba want;
    };
    // Row 50 lies just below the picture and must show the cleared background. A picture drawn at
    // a block-rounded height of 52, or shifted by the partial block, would fail either here or at
    // rows 48-49.
    const Probe probes[] = {
        {0, {0xE0, 0x10, 0x10, 255}},  {3, {0xE0, 0x10, 0x10, 255}},  {4, {0x10, 0xE0, 0x10, 255}},
        {47, {0x10, 0xE0, 0x10, 255}}, {48, {0x10, 0x10, 0xE0, 255}}, {49, {0x10, 0x10, 0xE0, 255}},
        {50, {0, 0, 0, 255}},
    };
    // The same pixels go through both block encodings: DXT1 without an alpha block and DXT5 with
    // one.
    for (const bool dxt5 : {false, true}) {
        const char* name = dxt5 ? "dxt5" : "dxt1";
        Kest3::Picture picture;
        ASSERT_TRUE(picture.Load(dir.write(std::string("tall.") + name + ".dds", rtest::ddsBlockFile(64, 50, argb, dxt5))));
        ASSERT_TRUE(picture.IsReady()) << name;
        EXPECT_EQ(picture.GetWidth(), 64) << name;
        EXPECT_EQ(picture.GetHeight(), 50) << name;
        qftest::clearScreen();
        Kest3::BeginFrame();
        picture.Draw(300, 200);
        const auto screen = qftest::endFrameAndGrab();
        // Column 310 is ten pixels into the picture. A tolerance of 8 covers block-compression
        // error.
        for (const Probe& p : probes)
            EXPECT_TRUE(qftest::near(qftest::at(screen, 310, 200 + p.y), p.want, 8))
                << name << " row " << p.y << std::hex << " got " << qftest::at(screen, 310, 200 + p.y);
    }
}

TEST_F(Images, JpgaAlphaPartGivesAlphaOnlyWhenTheSizesMatch) {
    // The colour part is solid opaque red, so any alpha below 255 can only come from the alpha
    // part.
    const std::string colour = rtest::jpegFile(64, 32, std::vector<uint32_t>(64 * 32, Red));
    struct Case {
        const char* name;
        std::string alpha;
        int leftAlpha, rightAlpha;
    };
    // The matching alpha parts are white in the left quadrants and black in the right ones, which
    // gives alpha 255 and 0. The mismatched part is all black, so if it were wrongly used, both
    // probes would drop to 0 instead of staying at 255.
    const Case cases[] = {
        {"matching png", rtest::pngFile(64, 32, rtest::quadrants(64, 32, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000)), 255, 0},
        {"matching jpeg", rtest::jpegFile(64, 32, rtest::quadrants(64, 32, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000)), 255, 0},
        {"other size", rtest::pngFile(64, 64, std::vector<uint32_t>(64 * 64, 0xFF000000)), 255, 255},
        {"unreadable", std::string("not a picture at all"), 255, 255},
        {"none", std::string(), 255, 255},
    };
    for (const Case& c : cases) {
        Kest3::Picture picture;
        ASSERT_TRUE(picture.Load(dir.write("a.jpga", rtest::jpgaFile(colour, c.alpha)))) << c.name;
        ASSERT_TRUE(picture.IsReady());
        // The probe at (4, 4) lies in a white quadrant and the one at (60, 28) in a black one. A
        // tolerance of 3 allows for a JPEG alpha part that does not decode to exactly 255 or 0.
        EXPECT_NEAR(int(picture.GetPixel(4, 4) >> 24), c.leftAlpha, 3) << c.name;
        EXPECT_NEAR(int(picture.GetPixel(60, 28) >> 24), c.rightAlpha, 3) << c.name;
    }
}

TEST_F(Images, BadFilesFailCleanlyAndDrawNothing) {
    // Valid 32 x 32 red files in three formats, which the cases below cut short or patch.
    const std::string png = rtest::pngFile(32, 32, std::vector<uint32_t>(32 * 32, Red));
    const std::string jpeg = rtest::jpegFile(32, 32, std::vector<uint32_t>(32 * 32, Red));
    const std::string dds = rtest::ddsBgraFile(32, 32, std::vector<uint32_t>(32 * 32, Red));
    // Copies the bytes and overwrites them from offset at onwards with the given values, one byte
    // each.
    auto patched = [](std::string bytes, size_t at, std::initializer_list<uint8_t> with) {
        for (uint8_t b : with) bytes[at++] = char(b);
        return bytes;
    };
    auto withMipCount = [&](uint32_t count) {
        // Offset 8 holds the little-endian flags 0x00021007 and offset 28 the mip count. These
        // match what ParserTest's dds() helper writes for a file with mip levels.
        std::string bytes = patched(dds, 8, {0x07, 0x10, 0x02, 0x00});  // flags with the mip-map count
        return patched(bytes, 28, {uint8_t(count), uint8_t(count >> 8), 0, 0});
    };
    // A fixed seed makes the noise the same on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(random());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The PNG patches at 16 rewrite the big-endian IHDR width and height (0x000186A0 = 100000).
    // The DDS patches at 16 and 12 rewrite the little-endian width and height. The jpga patch at 4
    // sets the colour size to 3, which SplitJpga refuses.
    const Case cases[] = {
        {"empty file", ""},
        {"random bytes", noise},
        {"png cut in half", png.substr(0, png.size() / 2)},
        {"png signature only", png.substr(0, 8)},
        {"png with corrupt data", patched(png, 60, {0xDE, 0xAD, 0xBE, 0xEF, 0xDE, 0xAD, 0xBE, 0xEF})},
        {"png 100000 x 100000", patched(png, 16, {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0})},
        {"png 0 x 0", patched(png, 16, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"jpeg cut short", jpeg.substr(0, jpeg.size() / 3)},
        {"jpeg header only", jpeg.substr(0, 4)},
        {"dds header only", dds.substr(0, 128)},
        {"dds cut short", dds.substr(0, dds.size() - 5)},
        {"dds header cut", dds.substr(0, 100)},
        {"dds mip count 40", withMipCount(40)},
        {"dds 100000 wide", patched(dds, 16, {0xA0, 0x86, 0x01, 0x00})},
        {"dds 0 high", patched(dds, 12, {0, 0, 0, 0})},
        {"jpga colour size 3", patched(rtest::jpgaFile(jpeg, png), 4, {3, 0, 0, 0})},
        {"jpga too short", std::string("jpga\x10")},
        {"jpga of noise", rtest::jpgaFile(noise, "")},
        {"jpga colour of a cut jpeg", rtest::jpgaFile(jpeg.substr(0, 40), png)},
    };
    // Every case is written to the same bad.bin, replacing the previous file. A bad file must fail
    // every step: Load, readiness, Draw, and a read-back of 0.
    for (const Case& c : cases) {
        Kest3::Picture picture;
        EXPECT_FALSE(picture.Load(dir.write("bad.bin", c.bytes))) << c.name;
        EXPECT_FALSE(picture.IsReady()) << c.name;
        EXPECT_FALSE(picture.Draw(0, 0)) << c.name;
        EXPECT_EQ(picture.GetPixel(0, 0), 0u) << c.name;
    }
    Kest3::Picture missing;
    // A path that does not exist fails Load just like a bad file.
    EXPECT_FALSE(missing.Load(dir.str() + "/no such file.png"));
}

TEST_F(Images, JpgaColourSizeBeyondTheFileMeansNoAlphaPart) {
    const std::string jpeg = rtest::jpegFile(32, 32, std::vector<uint32_t>(32 * 32, Red));
    std::string bytes = rtest::jpgaFile(jpeg, "");
    // With bit 30 masked off, the size still points past the end of the file. The whole file after
    // the header is then colour and there is no alpha part, so the picture stays opaque.
    const uint32_t beyond = uint32_t(bytes.size() + 1000) | (1u << 30);  // bit 30 is not part of the size
    // Writes the size little-endian into bytes 4-7, where SplitJpga reads it.
    for (int i = 0; i < 4; ++i) bytes[4 + i] = char(beyond >> (8 * i));
    Kest3::Picture picture;
    ASSERT_TRUE(picture.Load(dir.write("beyond.jpga", bytes)));
    ASSERT_TRUE(picture.IsReady());
    EXPECT_EQ(picture.GetPixel(10, 10) >> 24, 255u);
}

// Seven pictures are more than the five cache entries, so reading them in turn must replace
// entries and still return each picture's own pixels.
TEST_F(Images, ReadBackServesManyPicturesThroughItsFiveEntries) {
    std::vector<std::unique_ptr<Kest3::Picture>> pictures;
    for (int i = 0; i < 7; ++i) {
        pictures.push_back(std::make_unique<Kest3::Picture>());
        // The red channel is i * 30 + 10 and the blue 200 - i * 20. For example, picture 6 is
        // {190, 0, 80}, so a read that came from another picture's entry would show.
        const uint32_t colour = 0xFF000000u | uint32_t(i * 30 + 10) << 16 | uint32_t(200 - i * 20);
        ASSERT_TRUE(pictures.back()->Load(dir.write("c" + std::to_string(i) + ".png", rtest::pngFile(16, 16, std::vector<uint32_t>(256, colour)))));
        ASSERT_TRUE(pictures.back()->IsReady());
    }
    for (int round = 0; round < 3; ++round)
        for (int i : {0, 1, 2, 3, 4, 5, 6, 0, 6, 3}) {
            const Rgba want{i * 30 + 10, 0, 200 - i * 20, 255};
            EXPECT_TRUE(qftest::near(pictures[size_t(i)]->GetPixel(3, 3), want, 0)) << "picture " << i;
        }
    // A reloaded picture is read afresh, not from the cache.
    ASSERT_TRUE(pictures[0]->Load(dir.write("c0.png", rtest::pngFile(16, 16, std::vector<uint32_t>(256, 0xFF123456)))));
    ASSERT_TRUE(pictures[0]->IsReady());
    EXPECT_TRUE(qftest::near(pictures[0]->GetPixel(3, 3), {0x12, 0x34, 0x56, 255}, 0));
}

TEST_F(Images, ReleasingAPictureQueuedThisFrameDefersItsDestruction) {
    // The picture is destroyed on the drawing thread after its draw is queued but before the frame
    // ends.
    auto picture = std::make_unique<Kest3::Picture>();
    ASSERT_TRUE(picture->Load(dir.write("q.png", rtest::pngFile(16, 16, std::vector<uint32_t>(256, Red)))));
    ASSERT_TRUE(picture->IsReady());
    qftest::clearScreen();
    Kest3::BeginFrame();
    picture->Draw(40, 40);
    picture.reset();  // must not wait for this thread's own frame end
    const auto screen = qftest::endFrameAndGrab();
    // (44, 44) lies inside the 16 x 16 picture drawn at (40, 40). Red there shows that the queued
    // draw still had its texture.
    EXPECT_TRUE(qftest::near(qftest::at(screen, 44, 44), {0xE0, 0x10, 0x10, 255}, 0));
}

TEST_F(Images, DestroyingOnAnotherThreadWaitsForTheFrameThatDrawsIt) {
    auto picture = std::make_unique<Kest3::Picture>();
    ASSERT_TRUE(picture->Load(dir.write("w.png", rtest::pngFile(16, 16, std::vector<uint32_t>(256, Green)))));
    ASSERT_TRUE(picture->IsReady());
    qftest::clearScreen();
    Kest3::BeginFrame();
    picture->Draw(40, 40);
    std::atomic<bool> destroyed{false};
    // The worker's reset is expected to block until the frame holding the queued draw has been
    // ended by this thread.
    std::thread worker([&] {
        picture.reset();
        destroyed = true;
    });
    // The 100 ms give a destructor that did not wait time to finish, which would set destroyed
    // early.
    Kest3::SleepMs(100);
    EXPECT_FALSE(destroyed) << "destroyed while a queued draw still used it";
    const auto screen = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(qftest::at(screen, 44, 44), {0x10, 0xE0, 0x10, 255}, 0));
    // The texture deletion itself is a task for this thread.
    while (!destroyed) {
        // Frames keep running until the worker finishes, because the deletion runs as a task on
        // this thread. Without these frames the worker would never return and join would wait
        // forever.
        Kest3::BeginFrame();
        Kest3::GetRender()->EndFrame(0, 1);
    }
    // Joining only after destroyed is set ensures the worker is not blocked when joined.
    worker.join();
}

} // namespace
