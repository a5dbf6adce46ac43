/*
 * Opens one 1024 x 768 render window per process and gives tests a frame cycle: beginCleanFrame,
 * drawing, endFrameAndGrab, then pixel or near on the returned buffer. Pixels are read from a
 * row-major vector 1024 wide.
 */
#include "DrawSupport.h"

#include "engine/platform/Window.h"
#include "engine/render/Render.h"

#include <cstdlib>

namespace xitest {

bool startRender() {
    // A render that already exists means an earlier test started it, so the window is not opened
    // again.
    if (Kest3::GetRender()) return true;
    Kest3::SetVideoMode(1024, 768, false);
    if (!Kest3::RenderInitWithParameters("NO_VSYNC NO_SLEEP")) return false;
    Kest3::UpdateScreenSize();
    return true;
}

void beginCleanFrame() {
    Kest3::BeginFrame();
    // A throwaway frame is ended first, and only then does the frame that tests draw into begin.
    Kest3::GetRender()->EndFrame(0, 1);
    Kest3::BeginFrame();
}

std::vector<uint32_t> endFrameAndGrab() {
    Kest3::GetRender()->EndFrame(0, 0);
    return Kest3::ReadScreenPixels(0, 0, 1024, 768);
}

// x must be in 0-1023 and y in 0-767, since the index is not checked. Red is the low byte, then
// green, then blue.
Rgb pixel(const std::vector<uint32_t>& screen, int x, int y) {
    const uint32_t v = screen[static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)];
    return Rgb{int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
}

// Each channel must be within the tolerance on its own, so one channel far off fails the probe.
bool near(const std::vector<uint32_t>& screen, int x, int y, Rgb want, int tolerance) {
    const Rgb got = pixel(screen, x, y);
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance;
}

} // namespace xitest
