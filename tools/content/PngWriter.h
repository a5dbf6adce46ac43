#pragma once
#include <filesystem>
#include <string>

#include "content/Image.h"

namespace qfcontent {

// Encodes the picture as an 8-bit RGBA PNG (no time stamp, so equal pictures give equal files).
std::string encodePng(const Image& image);
bool writePng(const std::filesystem::path& path, const Image& image);

} // namespace qfcontent
