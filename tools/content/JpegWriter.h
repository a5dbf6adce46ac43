#pragma once
#include <string>

#include "content/Image.h"

namespace qfcontent {

struct JpegOptions {
    int quality = 90;
    bool grey = false;        // one luminance channel taken from red
    bool progressive = false;
    bool fullChroma = false;  // 4:4:4 instead of the usual 4:2:0
};

// Encodes the picture without its alpha as a JPEG.
std::string encodeJpeg(const Image& image, const JpegOptions& options);

} // namespace qfcontent
