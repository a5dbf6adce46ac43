// "REDUCE_TEXTURES": large mipmapped (or very wide) textures load at 256 texels a side; padded pictures
// are never reduced.
#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/render/Device_GL.h"
#include "engine/render/RenderImage.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

namespace {

TEST(ReduceTextures, HalvesOnlyTheTexturesTheRuleNames) {
    ASSERT_TRUE(qftest::startRender());
    qftest::TempDir dir;
    struct Case {
        const char* name;
        int width, height;
        uint32_t flags;
        int wantWidth, wantHeight;
        bool scaled;
    };
    // Each row gives the file size, the load flags, the texture size expected and whether a SCALED
    // line is printed. In these rows only mipmapped sides above 511 and single-level widths above
    // 1024 come down to 256, each side on its own, so 128 x 512 gives 128 x 256. Padded picture
    // flags keep 1024 x 1024.
    const Case cases[] = {
        {"mipmapped 1024 square", 1024, 1024, 0, 256, 256, true},
        {"padded picture", 1024, 1024, Kest3::PictureTextureFlags, 1024, 1024, false},
        {"single level, not wide", 600, 300, Kest3::TextureNoMipmaps, 600, 300, false},
        {"single level, wider than 1024", 2048, 64, Kest3::TextureNoMipmaps, 256, 64, true},
        {"mipmapped, one side above 511", 128, 512, 0, 128, 256, true},
        {"mipmapped, small", 256, 256, 0, 256, 256, false},
    };
    for (const Case& c : cases) {
        // One file name serves every case and is rewritten each time. Its flat fill is what the
        // probe at (3, 3) looks for.
        const std::string path = dir.write("big.png", rtest::pngFile(c.width, c.height, std::vector<uint32_t>(size_t(c.width) * c.height, 0xFF336699)));
        Kest3::RenderImage image;
        int width = 0, height = 0;
        bool loaded = false;
        std::string printed;
        {
            qftest::CaptureStdout out;
            // width and height return the file's own size, which the checks below keep apart from
            // the texture's size.
            loaded = image.LoadFile(path, c.flags, width, height);
            printed = out.text();
        }
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        int textureWidth = 0, textureHeight = 0;
        image.TextureSize(textureWidth, textureHeight);
        EXPECT_EQ(textureWidth, c.wantWidth) << c.name;
        EXPECT_EQ(textureHeight, c.wantHeight) << c.name;
        const std::string scaled = path + " SCALED " + std::to_string(c.width) + "x" + std::to_string(c.height) + " -> " +
                                   std::to_string(c.wantWidth) + "x" + std::to_string(c.wantHeight) + "\n";
        EXPECT_EQ(printed, c.scaled ? scaled : std::string()) << c.name;
        // A tolerance of 1 allows for rounding when the fill is resampled.
        EXPECT_TRUE(qftest::near(image.ReadPixel(3, 3), {0x33, 0x66, 0x99, 255}, 1)) << c.name;
    }
}

} // namespace
