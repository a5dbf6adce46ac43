#pragma once
// PNG and JPEG through libpng's and libjpeg's own interfaces: one copy fewer than the image library and
// no process-wide lock. Only files that the image library would turn into the very same bytes are
// taken; anything else (a warning from the codec, a colour model the image library converts its own
// way) is refused here and left to the image library, which keeps its verdict on bad files.
#include <cstddef>
#include <cstdint>

namespace Kest3 {

struct DecodedImage;

// `channels` is 4 for RGBA or 1 for luminance; rows from the top. False: refused, `out` untouched.
bool DecodePngWithLibpng(const uint8_t* bytes, size_t size, int channels, DecodedImage& out);
bool DecodeJpegWithLibjpeg(const uint8_t* bytes, size_t size, int channels, DecodedImage& out);

} // namespace Kest3
