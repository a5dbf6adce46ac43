#pragma once
// Fixture pictures for the render tests in every format the engine reads. The window and pixel
// read-back are in support/RenderSession.h.
#include <cstdint>
#include <string>
#include <vector>

namespace rtest {

// A width x height picture whose four quadrants have the given ARGB colours (top-left, top-right,
// bottom-left, bottom-right).
std::vector<uint32_t> quadrants(int width, int height, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br);

// PNG through the content library; `argb` rows from the top.
std::string pngFile(int width, int height, const std::vector<uint32_t>& argb);
std::string jpegFile(int width, int height, const std::vector<uint32_t>& argb);
// Uncompressed 32-bit BGRA DDS, rows from the top as DDS stores them, `mips` levels (each a solid copy).
std::string ddsBgraFile(int width, int height, const std::vector<uint32_t>& argb);
// DXT1 or DXT5 DDS where each 4 x 4 block takes the colour of its top-left pixel.
std::string ddsBlockFile(int width, int height, const std::vector<uint32_t>& argb, bool dxt5);
// The "jpga" container: colour bytes, then (optionally) alpha picture bytes.
std::string jpgaFile(const std::string& colour, const std::string& alpha);

} // namespace rtest
