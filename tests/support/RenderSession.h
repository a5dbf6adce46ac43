#pragma once
// A real window with Mesa's software OpenGL and the render facade, for every test that draws and reads
// the pixels back.
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace qftest {

// Opens the window and the render facade once per process, 1024 x 768 logical. The render parameter
// words come from QF_RENDER_PARAMS when set (the fallback-path runs), else "NO_VSYNC NO_SLEEP".
bool startRender();

// Clears the back buffer to opaque black without presenting.
void clearScreen();
// Begins a frame on a back buffer just cleared to opaque black.
void beginCleanFrame();
// Ends the frame without presenting or clearing and returns the whole window, rows from the top.
// Read-back values hold red in bits 0-7 (0xAABBGGRR).
std::vector<uint32_t> endFrameAndGrab();

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};
Rgba unpack(uint32_t abgr);
uint32_t at(const std::vector<uint32_t>& screen, int x, int y);
Rgba pixel(const std::vector<uint32_t>& screen, int x, int y);
// Whether a read-back pixel agrees with `want` within `tolerance` per channel, ignoring alpha.
bool near(uint32_t abgr, Rgba want, int tolerance = 3);
bool near(const std::vector<uint32_t>& screen, int x, int y, Rgba want, int tolerance = 3);

// Where a colour lies on the screen: the smallest rectangle (edges inclusive) holding every pixel near
// it, and how many such pixels there are. All -1 and 0 when none is there.
struct ColourBox {
    int left = -1, top = -1, right = -1, bottom = -1;
    int count = 0;
    bool operator==(const ColourBox&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ColourBox& box);
// Looks only inside the area with top-left (x, y) and the given size.
ColourBox findColour(const std::vector<uint32_t>& screen, Rgba want, int x, int y, int width, int height,
                     int tolerance = 3);

} // namespace qftest
