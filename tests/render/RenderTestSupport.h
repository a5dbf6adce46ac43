#pragma once
// Shared by the render tests: a real window with Mesa's software OpenGL, fixture pictures in every
// format the engine reads, and pixel read-back.
#include <cstdint>
#include <string>
#include <vector>

namespace rtest {

// Opens the window and the render facade once per process, 1024 x 768 logical. The render parameter
// words come from QF_RENDER_PARAMS when set (the fallback-path runs), else "NO_VSYNC NO_SLEEP".
bool startRender();

// Clears the back buffer to opaque black without presenting.
void clearScreen();
// Ends the frame without presenting or clearing and returns the whole window, rows from the top.
std::vector<uint32_t> endFrameAndGrab();

struct Rgba {
    int r, g, b, a;
};
// Read-back values hold red in bits 0-7 (0xAABBGGRR).
Rgba unpack(uint32_t abgr);
uint32_t at(const std::vector<uint32_t>& screen, int x, int y);
// Whether two read-back pixels agree within `tolerance` per channel, ignoring alpha.
bool near(uint32_t abgr, Rgba want, int tolerance);

// A width x height picture whose four quadrants have the given ARGB colours (top-left, top-right,
// bottom-left, bottom-right).
std::vector<uint32_t> quadrants(int width, int height, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br);

std::string pngFile(int width, int height, const std::vector<uint32_t>& argb);
std::string jpegFile(int width, int height, const std::vector<uint32_t>& argb);
// Uncompressed 32-bit BGRA DDS, rows from the top as DDS stores them, `mips` levels (each a solid copy).
std::string ddsBgraFile(int width, int height, const std::vector<uint32_t>& argb);
// DXT1 or DXT5 DDS where each 4 x 4 block takes the colour of its top-left pixel.
std::string ddsBlockFile(int width, int height, const std::vector<uint32_t>& argb, bool dxt5);
// The "jpga" container: colour bytes, then (optionally) alpha picture bytes.
std::string jpgaFile(const std::string& colour, const std::string& alpha);

} // namespace rtest
