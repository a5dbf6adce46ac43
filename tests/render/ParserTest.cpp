// The container and header parsers, without a window: DDS acceptance and its size checks, DDS row
// flipping, the "jpga" split, and header peeking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/TempDir.h"

#include "engine/render/DdsFile.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Jpga.h"

namespace {

// Writes v little-endian at offset at. The string must already hold at + 4 bytes.
void put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i));
}

// Builds the 128-byte DDS header followed by dataBytes of 0x55. Offset 4 holds the header size
// 124, offset 8 the flags, with 0x20000 (mip count present) only when mips is nonzero. Height and
// width go at 12 and 16, the mip count at 28, and the pixel-format size 32 at 76.
std::string dds(uint32_t width, uint32_t height, const char* fourCC, uint32_t mips, size_t dataBytes, bool cube = false) {
    std::string s(128, '\0');
    std::memcpy(s.data(), "DDS ", 4);
    put32(s, 4, 124);
    put32(s, 8, 0x1007 | (mips ? 0x20000 : 0));
    put32(s, 12, height);
    put32(s, 16, width);
    put32(s, 28, mips);
    put32(s, 76, 32);
    // A four-character code sets the FOURCC pixel-format flag (0x4). Without one, the flags 0x41
    // (RGB with alpha) and a bit count of 32 describe an uncompressed 32-bit file.
    if (fourCC) {
        put32(s, 80, 0x4);
        std::memcpy(&s[84], fourCC, 4);
    } else {
        put32(s, 80, 0x41);
        put32(s, 88, 32);
    }
    // At offset 112, 0x200 marks a cube map and 0xFC00 sets all six face bits.
    if (cube) put32(s, 112, 0x200 | 0xFC00);
    return s + std::string(dataBytes, '\x55');
}

TEST(DdsParser, AcceptsWhatFitsAndRefusesWhatDoesNot) {
    struct Case {
        const char* name;
        std::string bytes;
        Kest3::DdsVerdict verdict;
        int levels;
    };
    // DXT1 8x8 is 2x2 blocks of 8 bytes, so 32 bytes; each smaller level of the chain (4, 2, 1)
    // needs one block of 8. DXT3 5x3 rounds up to 2x1 blocks of 16 bytes, so 32. BGRA 3x2 is 3 * 2
    // * 4 = 24 bytes. A mip count of 0 still gives one level. A cube map counts one level per
    // face, so 6 * 8 bytes and 6 levels.
    const Case cases[] = {
        {"dxt1 8x8 one level", dds(8, 8, "DXT1", 1, 32), Kest3::DdsVerdict::Accepted, 1},
        {"dxt1 8x8 full chain", dds(8, 8, "DXT1", 4, 32 + 8 + 8 + 8), Kest3::DdsVerdict::Accepted, 4},
        {"dxt5 4x4", dds(4, 4, "DXT5", 0, 16), Kest3::DdsVerdict::Accepted, 1},
        {"dxt3 5x3 rounds blocks up", dds(5, 3, "DXT3", 1, 32), Kest3::DdsVerdict::Accepted, 1},
        {"bgra 3x2", dds(3, 2, nullptr, 1, 24), Kest3::DdsVerdict::Accepted, 1},
        {"cube map dxt1 4x4", dds(4, 4, "DXT1", 1, 6 * 8, true), Kest3::DdsVerdict::Accepted, 6},
        {"data one byte short", dds(8, 8, "DXT1", 1, 31), Kest3::DdsVerdict::Malformed, 0},
        {"mip chain short", dds(8, 8, "DXT1", 4, 32 + 8 + 8), Kest3::DdsVerdict::Malformed, 0},
        {"mip count 40", dds(8, 8, "DXT1", 40, 4096), Kest3::DdsVerdict::Malformed, 0},
        {"mip count beyond the size", dds(8, 8, "DXT1", 5, 4096), Kest3::DdsVerdict::Malformed, 0},
        {"width 0", dds(0, 8, "DXT1", 1, 32), Kest3::DdsVerdict::Malformed, 0},
        {"width above the texture limit", dds(70000, 4, "DXT1", 1, 4096), Kest3::DdsVerdict::Malformed, 0},
        {"4 billion wide: no 32-bit overflow", dds(0xFFFFFFFF, 0xFFFFFFFF, "DXT1", 1, 64), Kest3::DdsVerdict::Malformed, 0},
        {"cube map missing faces", dds(4, 4, "DXT1", 1, 5 * 8, true), Kest3::DdsVerdict::Malformed, 0},
        {"header cut", dds(8, 8, "DXT1", 1, 32).substr(0, 127), Kest3::DdsVerdict::Malformed, 0},
        {"other four-character code", dds(8, 8, "ATI2", 1, 64), Kest3::DdsVerdict::Unsupported, 0},
        {"not dds", std::string("PNG and more bytes"), Kest3::DdsVerdict::NotDds, 0},
    };
    for (const Case& c : cases) {
        Kest3::DdsFile file;
        // 16384 is the largest texture side the parser accepts here.
        const auto verdict = Kest3::ParseDds(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), 16384, file);
        EXPECT_EQ(int(verdict), int(c.verdict)) << c.name;
        if (verdict == Kest3::DdsVerdict::Accepted) {
            EXPECT_EQ(int(file.levels.size()), c.levels) << c.name;
        }
    }
}

TEST(DdsParser, FlipTurnsRowsAndBlockRowsUpsideDown) {
    Kest3::DdsFile bgra;
    bgra.bytesPerPixel = 4;
    uint8_t pixels[3 * 2 * 4];
    for (int i = 0; i < 24; ++i) pixels[i] = uint8_t(i);
    // With 4 bytes per pixel and a width of 3, a row is 12 bytes. Flipping the two rows moves byte
    // 12 to the front and byte 0 to offset 12.
    Kest3::FlipDdsLevel(bgra, 3, 2, pixels);
    EXPECT_EQ(pixels[0], 12);
    EXPECT_EQ(pixels[12], 0);

    Kest3::DdsFile dxt1;
    dxt1.compressed = true;
    dxt1.format = Kest3::DdsFile::Dxt1;
    dxt1.blockBytes = 8;
    // Two block rows of one block each (4 x 8 pixels); index rows are bytes 4-7 of a block.
    uint8_t blocks[16] = {1, 1, 1, 1, 0x10, 0x11, 0x12, 0x13, 2, 2, 2, 2, 0x20, 0x21, 0x22, 0x23};
    // The two blocks trade places, the colour bytes 0-3 of each block stay as they are, and the
    // four index-row bytes reverse order.
    Kest3::FlipDdsLevel(dxt1, 4, 8, blocks);
    const uint8_t want[16] = {2, 2, 2, 2, 0x23, 0x22, 0x21, 0x20, 1, 1, 1, 1, 0x13, 0x12, 0x11, 0x10};
    EXPECT_EQ(std::memcmp(blocks, want, 16), 0);

    // A level two pixels high swaps its two rows inside the block.
    uint8_t small[8] = {1, 1, 1, 1, 0xA0, 0xB0, 0xC0, 0xD0};
    // Only two pixel rows are in use, so just index bytes 4 and 5 swap and byte 6 (0xC0) stays in
    // place.
    Kest3::FlipDdsLevel(dxt1, 2, 2, small);
    EXPECT_EQ(small[4], 0xB0);
    EXPECT_EQ(small[5], 0xA0);
    EXPECT_EQ(small[6], 0xC0);
}

TEST(DdsDecoder, BlocksDecodeToTheirPaletteColours) {
    Kest3::DdsFile dxt1;
    dxt1.compressed = true;
    dxt1.format = Kest3::DdsFile::Dxt1;
    dxt1.blockBytes = 8;
    // c0 = pure red, c1 = pure blue; row 0 indices 0,1,2,3.
    const uint8_t block1[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    std::vector<uint8_t> rgba;
    Kest3::DecodeDdsLevel(dxt1, 4, 4, block1, rgba);
    // Because c0 > c1, index 2 is (2 * c0 + c1) / 3, giving red 170 and blue 85, and index 3 is
    // (c0 + 2 * c1) / 3, giving 85 and 170.
    const uint8_t want1[16] = {255, 0, 0, 255, 0, 0, 255, 255, 170, 0, 85, 255, 85, 0, 170, 255};
    EXPECT_EQ(std::memcmp(rgba.data(), want1, 16), 0);
    // c0 <= c1: three colours and transparent black.
    const uint8_t block3[8] = {0x1F, 0x00, 0x00, 0xF8, 0xC0, 0, 0, 0};
    Kest3::DecodeDdsLevel(dxt1, 4, 4, block3, rgba);
    EXPECT_EQ(rgba[3 * 4 + 3], 0);
    EXPECT_EQ(rgba[3 * 4 + 0], 0);

    Kest3::DdsFile dxt5 = dxt1;
    dxt5.format = Kest3::DdsFile::Dxt5;
    dxt5.blockBytes = 16;
    // Alpha 255 and 0 with indices 0, 1, 7 (the last interpolated step) in the first three pixels.
    const uint8_t block5[16] = {255, 0, 0xC8, 0x01, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    Kest3::DecodeDdsLevel(dxt5, 4, 4, block5, rgba);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[4 + 3], 0);
    // With alpha0 = 255 > alpha1 = 0, index 7 is (1 * 255 + 6 * 0) / 7 = 36.
    EXPECT_EQ(rgba[8 + 3], (1 * 255 + 6 * 0) / 7);

    Kest3::DdsFile bgra;
    bgra.format = Kest3::DdsFile::Bgra32;
    bgra.bytesPerPixel = 4;
    const uint8_t pixel[4] = {10, 20, 30, 40};
    Kest3::DecodeDdsLevel(bgra, 1, 1, pixel, rgba);
    // BGRA becomes RGBA by swapping the first and third bytes, so {10, 20, 30, 40} turns into {30,
    // 20, 10, 40}.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{30, 20, 10, 40}));
}

TEST(JpgaParser, SplitsTheColourAndAlphaParts) {
    struct Case {
        const char* name;
        uint32_t size;
        size_t fileBytes;
        bool ok;
        size_t colourBytes, alphaBytes;
    };
    // The size is where the alpha part starts in the file; the colour part runs from byte 8 up to
    // it. A size of 20 in a 30-byte file gives 12 colour bytes and 10 alpha bytes. A size of 0, or
    // one at or past the end of the file, makes all 22 bytes after the header colour. Sizes inside
    // the 8-byte header, or exactly 8, are refused.
    const Case cases[] = {
        {"both parts", 20, 30, true, 12, 10},
        {"size 0: the whole file is colour", 0, 30, true, 22, 0},
        {"size beyond the file", 500, 30, true, 22, 0},
        {"size equal to the file", 30, 30, true, 22, 0},
        {"bit 30 ignored", 20 | (1u << 30), 30, true, 12, 10},
        {"size 3", 3, 30, false, 0, 0},
        {"size 7", 7, 30, false, 0, 0},
        {"size 8: empty colour part", 8, 30, false, 0, 0},
        {"nothing after the header", 0, 8, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string bytes(c.fileBytes, 'x');
        std::memcpy(bytes.data(), "jpga", 4);
        put32(bytes, 4, c.size);
        Kest3::JpgaParts parts;
        EXPECT_EQ(Kest3::SplitJpga(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), parts), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(parts.colourSize, c.colourBytes) << c.name;
        // Cases without an alpha part pass as long as the alpha pointer is null.
        EXPECT_EQ(parts.alpha ? parts.alphaSize : 0, c.alphaBytes) << c.name;
    }
    // The fourth byte is 'b', so the magic does not match.
    const uint8_t notJpga[8] = {'j', 'p', 'g', 'b', 0, 0, 0, 0};
    Kest3::JpgaParts parts;
    EXPECT_FALSE(Kest3::SplitJpga(notJpga, 8, parts));
}

TEST(ImageHeaders, PeekFindsThePixelSizeWithoutDecoding) {
    // After the signature come IHDR's length and type, then the big-endian width 0x12C = 300 and
    // height 0x64 = 100. No CRC or pixel data follows, so only the header is read.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\x01\x2c\0\0\0\x64", 8);
    int width = 0, height = 0;
    ASSERT_TRUE(Kest3::PeekImageSize(reinterpret_cast<const uint8_t*>(png.data()), png.size(), width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 100);
    // JPEG: an APP0 segment, then a baseline frame header.
    const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x20, 0x00, 0x40, 0x01};
    ASSERT_TRUE(Kest3::PeekImageSize(jpeg, sizeof jpeg, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    // Nine bytes end just inside the SOF0 marker, before its sizes.
    EXPECT_FALSE(Kest3::PeekImageSize(jpeg, 9, width, height));
    // Scan data (FFDA) comes before any frame header, so no size can be found.
    const uint8_t noFrame[] = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x04, 0x00, 0x00};
    EXPECT_FALSE(Kest3::PeekImageSize(noFrame, sizeof noFrame, width, height));
}

TEST(ImageDecoding, RefusesAbsurdHeadersBeforeDecoding) {
    // Width and height are both 0x7FFFFFFF, which must be refused from the header alone.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) + std::string("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8) + std::string(64, '\0');
    Kest3::DecodedImage image;
    EXPECT_FALSE(Kest3::DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image));
    // A GIF signature with a 1x1 screen is refused too.
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(Kest3::DecodeImage(gif, sizeof gif, image));
}

// A JPEG that ends inside its compressed data once made the image library wait forever for more bytes.
TEST(ImageDecoding, JpegCutOffInsideItsDataEnds) {
    // The seed file comes from the source tree named by QF_SOURCE_DIR.
    const std::string jpeg = qftest::readFile(std::string(std::getenv("QF_SOURCE_DIR")) +
                                              "/fuzz/seeds/fuzz_render_decode/jpeg-cut-in-entropy-data.jpg");
    // The size check confirms that the file read is the 258-byte seed.
    ASSERT_EQ(jpeg.size(), 258u);
    Kest3::DecodedImage image;
    // Only returning matters here; the decode result is not checked.
    Kest3::DecodeImage(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), image);
    SUCCEED() << "decoding returned";
}

} // namespace
