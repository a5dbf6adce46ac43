#pragma once
// A real window with Mesa's software OpenGL for the drawing tests of layered images and text.
#include <cstdint>
#include <vector>

namespace xitest {

// Opens the window and the render facade once per process, 1024 x 768 logical.
bool startRender();

// Begins a frame on the screen after clearing it to opaque black.
void beginCleanFrame();
// Ends the frame without presenting or clearing and returns the whole window, rows from the top.
std::vector<uint32_t> endFrameAndGrab();

struct Rgb {
    int r, g, b;
};
Rgb pixel(const std::vector<uint32_t>& screen, int x, int y);
bool near(const std::vector<uint32_t>& screen, int x, int y, Rgb want, int tolerance = 3);

} // namespace xitest
