// Picture bytes through the decoding path a texture load takes: "jpga", libpng or libjpeg directly, or the
// image library behind them, then the padding and scaling to powers of two.
#include <cstddef>
#include <cstdint>

#include "engine/render/ImageDecode.h"
#include "engine/render/Jpga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kest3::DecodedImage image;
    const bool decoded = Kest3::IsJpga(data, size) ? Kest3::DecodeJpga(data, size, image) : Kest3::DecodeImage(data, size, image);
    if (!decoded || image.width > 256 || image.height > 256) return 0;
    int width = 1, height = 1;
    while (width < image.width) width *= 2;
    while (height < image.height) height *= 2;
    Kest3::DecodedImage scaled = image;
    Kest3::ScaleImage(scaled, width, height);
    Kest3::PadImage(image, width, height);
    return 0;
}
