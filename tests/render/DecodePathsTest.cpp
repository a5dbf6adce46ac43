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

bool decodeWithCodec(const std::string& bytes, int channels, Kest3::DecodedImage& out) {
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
        ASSERT_TRUE(decodeWithCodec(picture.bytes, 4, codec)) << "the codec refused a clean file";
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
        ASSERT_EQ(decodeWithCodec(picture.bytes, 1, codec), grey);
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
        ASSERT_EQ(decoded, decodeWithImageLibrary(bad.bytes, 4, library));
        if (decoded) expectSame(chosen, library);
    }
}

} // namespace
