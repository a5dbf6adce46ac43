#pragma once
// Shared by the content library's PNG writers: libpng writes a picture into a string in memory.
#include <png.h>

#include <string>

namespace qfcontent {

// Makes `png` append what it writes to `out`, which must outlive the writing.
void writePngInto(png_structp png, std::string& out);

} // namespace qfcontent
