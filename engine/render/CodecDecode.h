#pragma once
// PNG and JPEG through libpng's and libjpeg's own interfaces: one copy fewer than the image library and
// no process-wide lock. Only files that the image library would turn into the very same bytes are
// taken; a file the codec only warns about, or a colour model the image library converts its own way,
// is left to the image library. A file the codec cannot read at all is broken for both: the image
// library would run the same codec over it, and on a cut-off PNG its reader never returns.
#include <cstddef>
#include <cstdint>

namespace Kest3 {

struct DecodedImage;

enum class CodecVerdict { Decoded, LeftToImageLibrary, Broken };

// `channels` is 4 for RGBA or 1 for luminance; rows from the top. `out` is filled only when Decoded.
CodecVerdict DecodePngWithLibpng(const uint8_t* bytes, size_t size, int channels, DecodedImage& out);
CodecVerdict DecodeJpegWithLibjpeg(const uint8_t* bytes, size_t size, int channels, DecodedImage& out);

} // namespace Kest3
