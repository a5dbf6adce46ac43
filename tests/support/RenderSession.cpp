/*
 * Opens one window and render facade per process and offers helpers to clear, draw into and read
 * back the 1024 x 768 screen, then inspect it by colour. Read-back pixels keep red in the low
 * byte, which unpack, near and findColour all rely on; at and pixel expect coordinates inside the
 * screen, while findColour clips its own area.
 */
#include "support/RenderSession.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "engine/platform/Window.h"
#include "engine/render/Render.h"

namespace qftest {
namespace {
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
}

bool startRender() {
    // A live render means the window is already up, so later calls return at once.
    if (Kest3::GetRender()) return true;
    Kest3::SetVideoMode(kScreenWidth, kScreenHeight, false);
    Kest3::SetWindowTitle(u"Quenfold");
    const char* words = std::getenv("QF_RENDER_PARAMS");
    if (!Kest3::RenderInitWithParameters(words ? words : "NO_VSYNC NO_SLEEP")) return false;
    Kest3::UpdateScreenSize();
    return true;
}

void clearScreen() {
    Kest3::BeginFrame();
    Kest3::GetRender()->EndFrame(0, 1);
}

void beginCleanFrame() {
    // clearScreen ends its own frame, so a second BeginFrame starts the frame the test draws into.
    clearScreen();
    Kest3::BeginFrame();
}

std::vector<uint32_t> endFrameAndGrab() {
    Kest3::GetRender()->EndFrame(0, 0);
    return Kest3::ReadScreenPixels(0, 0, kScreenWidth, kScreenHeight);
}

Rgba unpack(uint32_t v) {
    // Example: 0xFF0000FF unpacks to r 255, g 0, b 0, a 255.
    return Rgba{int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)};
}

uint32_t at(const std::vector<uint32_t>& screen, int x, int y) {
    return screen[size_t(y) * kScreenWidth + size_t(x)];
}

Rgba pixel(const std::vector<uint32_t>& screen, int x, int y) { return unpack(at(screen, x, y)); }

bool near(uint32_t abgr, Rgba want, int tolerance) {
    const Rgba got = unpack(abgr);
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

bool near(const std::vector<uint32_t>& screen, int x, int y, Rgba want, int tolerance) {
    return near(at(screen, x, y), want, tolerance);
}

std::ostream& operator<<(std::ostream& out, const ColourBox& box) {
    return out << "x " << box.left << ".." << box.right << ", y " << box.top << ".." << box.bottom << ", "
               << box.count << " pixels";
}

ColourBox findColour(const std::vector<uint32_t>& screen, Rgba want, int x, int y, int width, int height,
                     int tolerance) {
    ColourBox box;
    // The search area is clipped to the screen; e.g. x = -10 with width = 20 scans columns 0 to 9.
    for (int j = std::max(y, 0); j < std::min(y + height, kScreenHeight); ++j)
        for (int i = std::max(x, 0); i < std::min(x + width, kScreenWidth); ++i) {
            if (!near(at(screen, i, j), want, tolerance)) continue;
            // The first match seeds all four edges; later matches only widen them.
            const bool first = box.count++ == 0;
            box.left = first ? i : std::min(box.left, i);
            box.right = first ? i : std::max(box.right, i);
            box.top = first ? j : std::min(box.top, j);
            box.bottom = first ? j : std::max(box.bottom, j);
        }
    return box;
}

} // namespace qftest
