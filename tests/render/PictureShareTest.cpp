// A picture file is decoded once while anyone holds it: later loads of the same file, under any
// spelling the case-insensitive file system resolves, share the texture; a rewritten file, or one
// whose last user is gone, is read afresh.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixtures.h"
#include "engine/render/Image_low.h"
#include "engine/render/Render.h"
#include "support/CaptureStdout.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"

namespace {

constexpr uint32_t Red = 0xFFE01010, Green = 0xFF10E010, Blue = 0xFF1010E0, Yellow = 0xFFE0E010;

class PictureShare : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(qftest::startRender()); }

    // Loads and returns what the load printed (a decoded, padded picture says so).
    std::string load(Kest3::Picture& picture, const std::string& path) {
        qftest::CaptureStdout out;
        EXPECT_TRUE(picture.Load(path)) << path;
        EXPECT_TRUE(picture.IsReady()) << path;
        return out.text();
    }

    static Kest3::RenderImage* texture(Kest3::Picture& picture) {
        return static_cast<Kest3::Image_low*>(picture.GetCurrentImage())->GetRenderImage();
    }

    qftest::TempDir dir;
};

TEST_F(PictureShare, SecondLoadOfAHeldFileSharesItsTextureUnderAnySpelling) {
    std::filesystem::create_directories(dir.str() + "/Art");
    const std::string path = dir.write("Art/Pad.png", rtest::pngFile(100, 50, rtest::quadrants(100, 50, Red, Green, Blue, Yellow)));
    Kest3::Picture first, second, third;
    EXPECT_NE(load(first, path), "");
    EXPECT_EQ(load(second, path), "") << "no second decode";
    EXPECT_EQ(load(third, dir.str() + "/art/pad.PNG"), "") << "the same file under another case";
    EXPECT_EQ(texture(second), texture(first));
    EXPECT_EQ(texture(third), texture(first));
    for (Kest3::Picture* p : {&first, &second, &third}) {
        EXPECT_EQ(p->GetWidth(), 100);
        EXPECT_EQ(p->GetHeight(), 50);
        EXPECT_TRUE(qftest::near(p->GetPixel(99, 49), {0xE0, 0xE0, 0x10, 255}, 0));
    }
    // The first user leaving does not take the picture from the others.
    first.Release();
    EXPECT_TRUE(qftest::near(second.GetPixel(0, 0), {0xE0, 0x10, 0x10, 255}, 0));
}

TEST_F(PictureShare, ReleasedOrRewrittenFilesAreReadAfresh) {
    const std::string path = dir.write("once.png", rtest::pngFile(20, 10, rtest::quadrants(20, 10, Red, Red, Red, Red)));
    Kest3::Picture held;
    {
        Kest3::Picture gone;
        EXPECT_NE(load(gone, path), "");
    }
    EXPECT_NE(load(held, path), "") << "its last user had let it go";

    dir.write("once.png", rtest::pngFile(40, 10, rtest::quadrants(40, 10, Blue, Blue, Blue, Blue)));
    Kest3::Picture fresh;
    EXPECT_NE(load(fresh, path), "") << "a rewritten file is decoded again";
    EXPECT_EQ(fresh.GetWidth(), 40);
    EXPECT_TRUE(qftest::near(fresh.GetPixel(0, 0), {0x10, 0x10, 0xE0, 255}, 0));
    EXPECT_TRUE(qftest::near(held.GetPixel(0, 0), {0xE0, 0x10, 0x10, 255}, 0));
}

} // namespace
