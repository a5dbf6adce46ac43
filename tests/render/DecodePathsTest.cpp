// PNG and JPEG go through libpng's and libjpeg's own interfaces first; the pictures must come out byte
// for byte as the image library makes them, and bad files must get the image library's verdict.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/Image.h"
#include "content/JpegWriter.h"
#include "content/PngLayouts.h"
#include "engine/render/CodecDecode.h"
#include "engine/render/ImageDecode.h"

namespace {

using qfcontent::JpegOptions;
using qfcontent::PngLayout;

// Gradients in every channel, alpha included, at a size that is no power of two and no multiple of 8.
qfcontent::Image smooth() {
    qfcontent::Image image(37, 29);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.set(x, y, qfcontent::argb(255 - x * 3, x * 7, y * 9, (x * y) % 256));
    return image;
}

// Sixteen colours of different alpha in diagonal bands: small enough for a 4-bit palette.
qfcontent::Image tiles() {
    qfcontent::Image image(23, 17);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int i = (x / 3 + y / 2) % 16;
            image.set(x, y, qfcontent::argb(i * 17, 255 - i * 13, i * 5, i * 16 % 256));
        }
    return image;
}

struct Fixture {
    const char* name;
    std::string bytes;
};

std::vector<Fixture> goodPictures() {
    const qfcontent::Image s = smooth(), t = tiles();
    return {
        {"png rgba", qfcontent::encodePngAs(s, PngLayout::Rgba8, false)},
        {"png rgb", qfcontent::encodePngAs(s, PngLayout::Rgb8, false)},
        {"png palette", qfcontent::encodePngAs(t, PngLayout::Palette8, false)},
        {"png palette with alpha", qfcontent::encodePngAs(t, PngLayout::PaletteWithAlpha, false)},
        {"png 4-bit palette", qfcontent::encodePngAs(t, PngLayout::Palette4, false)},
        {"png grey", qfcontent::encodePngAs(s, PngLayout::Grey8, false)},
        {"png grey with alpha", qfcontent::encodePngAs(s, PngLayout::GreyAlpha8, false)},
        {"png 2-bit grey", qfcontent::encodePngAs(s, PngLayout::Grey2, false)},
        {"png 16-bit rgba", qfcontent::encodePngAs(s, PngLayout::Rgba16, false)},
        {"png 16-bit rgb", qfcontent::encodePngAs(s, PngLayout::Rgb16, false)},
        {"png 16-bit grey", qfcontent::encodePngAs(s, PngLayout::Grey16, false)},
        {"png interlaced rgba", qfcontent::encodePngAs(s, PngLayout::Rgba8, true)},
        {"png interlaced palette", qfcontent::encodePngAs(t, PngLayout::PaletteWithAlpha, true)},
        {"png interlaced 16-bit grey", qfcontent::encodePngAs(s, PngLayout::Grey16, true)},
        {"png with a gamma of 1/2.2", qfcontent::encodePngAs(s, PngLayout::Rgba8, false, 1 / 2.2)},
        {"png with a gamma of 1", qfcontent::encodePngAs(s, PngLayout::Rgb8, false, 1.0)},
        {"jpeg 4:2:0", qfcontent::encodeJpeg(s, JpegOptions{})},
        {"jpeg 4:4:4", qfcontent::encodeJpeg(s, JpegOptions{.fullChroma = true})},
        {"jpeg progressive", qfcontent::encodeJpeg(s, JpegOptions{.progressive = true})},
        {"jpeg grey", qfcontent::encodeJpeg(s, JpegOptions{.grey = true})},
        {"jpeg grey progressive", qfcontent::encodeJpeg(t, JpegOptions{.quality = 60, .grey = true, .progressive = true})},
    };
}

bool isPng(const std::string& bytes) { return bytes.size() > 1 && bytes[1] == 'P'; }

Kest3::CodecVerdict decodeWithCodec(const std::string& bytes, int channels, Kest3::DecodedImage& out) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    return isPng(bytes) ? Kest3::DecodePngWithLibpng(data, bytes.size(), channels, out)
                        : Kest3::DecodeJpegWithLibjpeg(data, bytes.size(), channels, out);
}

bool decodeWithImageLibrary(const std::string& bytes, int channels, Kest3::DecodedImage& out) {
    return Kest3::DecodeWithImageLibrary(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), channels, out);
}

void expectSame(const Kest3::DecodedImage& codec, const Kest3::DecodedImage& library) {
    EXPECT_EQ(codec.width, library.width);
    EXPECT_EQ(codec.height, library.height);
    ASSERT_EQ(codec.rgba.size(), library.rgba.size());
    size_t firstDifference = 0;
    while (firstDifference < codec.rgba.size() && codec.rgba[firstDifference] == library.rgba[firstDifference])
        ++firstDifference;
    EXPECT_EQ(firstDifference, codec.rgba.size()) << "first different byte at " << firstDifference << ": "
                                                  << int(codec.rgba[firstDifference]) << " instead of "
                                                  << int(library.rgba[firstDifference]);
}

TEST(DecodePaths, CodecsGiveTheImageLibrarysRgbaBytes) {
    for (const Fixture& picture : goodPictures()) {
        SCOPED_TRACE(picture.name);
        ASSERT_FALSE(picture.bytes.empty());
        Kest3::DecodedImage codec, library;
        ASSERT_TRUE(decodeWithImageLibrary(picture.bytes, 4, library));
        ASSERT_EQ(decodeWithCodec(picture.bytes, 4, codec), Kest3::CodecVerdict::Decoded) << "the codec left a clean file";
        expectSame(codec, library);
        Kest3::DecodedImage chosen;
        ASSERT_TRUE(Kest3::DecodeImage(reinterpret_cast<const uint8_t*>(picture.bytes.data()), picture.bytes.size(), chosen));
        expectSame(chosen, library);
    }
}

// The "jpga" alpha part is read as luminance: the codecs take grey files and leave colour to the
// image library, whose weights they do not share.
TEST(DecodePaths, LuminanceComesFromGreyFilesOnly) {
    for (const Fixture& picture : goodPictures()) {
        SCOPED_TRACE(picture.name);
        const std::string name = picture.name;
        const bool grey = name.find("grey") != std::string::npos && name.find("alpha") == std::string::npos;
        Kest3::DecodedImage codec, library;
        ASSERT_TRUE(decodeWithImageLibrary(picture.bytes, 1, library));
        ASSERT_EQ(decodeWithCodec(picture.bytes, 1, codec),
                  grey ? Kest3::CodecVerdict::Decoded : Kest3::CodecVerdict::LeftToImageLibrary);
        if (grey) expectSame(codec, library);
    }
}

std::string withByteChanged(std::string bytes, size_t at) {
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

TEST(DecodePaths, BadFilesGetTheImageLibrarysVerdict) {
    const std::string png = qfcontent::encodePngAs(smooth(), PngLayout::Rgba8, false);
    const std::string jpeg = qfcontent::encodeJpeg(smooth(), JpegOptions{});
    const std::string interlaced = qfcontent::encodePngAs(smooth(), PngLayout::Rgb16, true);
    const Fixture cases[] = {
        {"png cut in half", png.substr(0, png.size() / 2)},
        {"png without its end chunk", png.substr(0, png.size() - 12)},
        {"png with a damaged data byte", withByteChanged(png, png.size() - 30)},
        {"png with a damaged header", withByteChanged(png, 20)},
        {"interlaced png cut short", interlaced.substr(0, interlaced.size() - 40)},
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2)},
        {"jpeg with a damaged data byte", withByteChanged(jpeg, jpeg.size() - 40)},
        {"jpeg with a damaged table", withByteChanged(jpeg, 30)},
        {"jpeg header only", jpeg.substr(0, 200)},
    };
    for (const Fixture& bad : cases) {
        SCOPED_TRACE(bad.name);
        Kest3::DecodedImage chosen, library;
        const bool decoded = Kest3::DecodeImage(reinterpret_cast<const uint8_t*>(bad.bytes.data()), bad.bytes.size(), chosen);
        EXPECT_EQ(decoded, decodeWithImageLibrary(bad.bytes, 4, library));
        if (decoded && !library.rgba.empty()) expectSame(chosen, library);
    }
}

// A palette PNG whose transparency chunk claims half a megabyte in a file of 164 bytes: the image
// library's reader never came back from it. Found by the decoding fuzzer.
TEST(DecodePaths, ChunkLongerThanTheFileIsRefused) {
    const uint8_t png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
        0x09, 0x00, 0x00, 0x00, 0x07, 0x08, 0x03, 0x00, 0x00, 0x01, 0x9a, 0x42, 0xa7, 0xc4, 0x00, 0x00, 0x00, 0x18, 0x50,
        0x4c, 0x54, 0x45, 0xc8, 0x00, 0x00, 0xb4, 0x09, 0x1f, 0xa0, 0x12, 0x3e, 0x8c, 0x1b, 0x5d, 0x78, 0x24, 0x7c, 0x64,
        0x2d, 0x9b, 0x50, 0x36, 0xba, 0x3c, 0x3f, 0xd9, 0x9a, 0x19, 0x70, 0xf2, 0x00, 0x08, 0x00, 0x00, 0x74, 0x52, 0x4e,
        0x53, 0x00, 0x1e, 0x3c, 0x5a, 0x78, 0x96, 0xb4, 0xd2, 0x3e, 0x7c, 0x31, 0xfb, 0x00, 0x00, 0x00, 0x33, 0x49, 0x44,
        0x41, 0x54, 0x08, 0x99, 0x1d, 0xca, 0xc1, 0x0d, 0x00, 0x30, 0x08, 0xc3, 0x40, 0x93, 0x51, 0xd8, 0x7f, 0xe3, 0x46,
        0x7c, 0xfc, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0d, 0xf7, 0x1b, 0x66, 0x29, 0x85, 0xe4, 0x03, 0x62,
        0x7b, 0x48, 0x95, 0x64, 0x77, 0xec, 0xfa, 0x26, 0x7a, 0xdd, 0xec, 0x1f, 0x1e, 0xc6, 0x00, 0xe6, 0x81, 0xfd, 0x31,
        0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    Kest3::DecodedImage image;
    EXPECT_FALSE(Kest3::DecodeImage(png, sizeof png, image));
}

} // namespace
