#include "CapturedPointer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "DemoFiles.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;

// One relative move stays well inside the screen from its middle, so the X server never stops it at
// an edge; the pause lets the game take it and re-centre before the next.
constexpr int kLongestStep = 200;
constexpr auto kStepPause = 60ms;

bool moveBy(int dx, int dy) {
    return runTool({"xdotool", "mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
}

// A point of the cursor picture inside a patch of one opaque colour, where a stretched drawing shows
// that colour too.
struct CursorPoint {
    int dx = 0, dy = 0;
    uint32_t rgb = 0;
};

std::vector<CursorPoint> cursorPoints(const std::filesystem::path& picture) {
    const auto size = pngSize(readBytes(picture));
    std::vector<CursorPoint> points;
    if (!size) return points;
    const auto solid = [&](int x, int y) {
        const auto rgb = pngPixel(picture, x, y);
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                if (pngAlpha(picture, nx, ny).value_or(0) < 255 || pngPixel(picture, nx, ny) != rgb) return false;
        return true;
    };
    for (int y = 1; y + 1 < size->second; ++y)
        for (int x = 1; x + 1 < size->first; ++x)
            if (solid(x, y)) points.push_back({x, y, *pngPixel(picture, x, y)});
    return points;
}

// The window's pixels per picture pixel: full screen may stretch the game's picture over a larger window.
struct Stretch {
    int windowWidth = 0, windowHeight = 0, pictureWidth = 0, pictureHeight = 0;
    // The first window pixel that the game maps back to picture pixel `v`.
    static int window(int v, int windowSize, int pictureSize) {
        return (v * windowSize + pictureSize - 1) / pictureSize;
    }
    int x(int v) const { return window(v, windowWidth, pictureWidth); }
    int y(int v) const { return window(v, windowHeight, pictureHeight); }
    // The window pixel in the middle of picture pixel `v`, where a stretched picture shows its colour.
    int middleX(int v) const { return int((v + 0.5) * windowWidth / pictureWidth); }
    int middleY(int v) const { return int((v + 0.5) * windowHeight / pictureHeight); }
};

std::optional<Stretch> stretchOf(const Session& s) {
    const auto size = s.window.size();
    if (!size) return std::nullopt;
    return Stretch{size->first, size->second, s.pictureWidth, s.pictureHeight};
}

bool cursorDrawnAt(const Screenshot& shot, const Stretch& stretch, const std::vector<CursorPoint>& points, int x,
                   int y) {
    int seen = 0, looked = 0;
    for (const CursorPoint& p : points) {
        if (x + p.dx >= stretch.pictureWidth || y + p.dy >= stretch.pictureHeight) continue;
        ++looked;
        seen += coloursClose(shot.pixel(stretch.middleX(x + p.dx), stretch.middleY(y + p.dy)), p.rgb, 40) ? 1 : 0;
    }
    return looked > 0 && seen == looked;
}

bool walk(int dx, int dy) {
    while (dx != 0 || dy != 0) {
        const int stepX = std::clamp(dx, -kLongestStep, kLongestStep);
        const int stepY = std::clamp(dy, -kLongestStep, kLongestStep);
        if (!moveBy(stepX, stepY)) return false;
        dx -= stepX;
        dy -= stepY;
        std::this_thread::sleep_for(kStepPause);
    }
    return true;
}

} // namespace

namespace {

// Each push ends at the screen's edge: the game sees at most half a window per push.
void pushToCorner(int towards) {
    for (int push = 0; push < 4; ++push) {
        moveBy(towards * 4000, towards * 4000);
        std::this_thread::sleep_for(kStepPause);
    }
}

} // namespace

void homeCapturedPointer() { pushToCorner(-1); }

void parkCapturedPointer() { pushToCorner(1); }

std::string moveCapturedPointer(const Session& s, int x, int y) {
    const std::vector<CursorPoint> points = cursorPoints(s.workDir / "Data" / "cursor.png");
    if (points.empty()) return "the game's cursor picture has no solid patch to look for\n";
    const auto stretch = stretchOf(s);
    if (!stretch) return "the game window cannot be looked at\n";
    // A move lost to a slow frame shows as a cursor elsewhere: the pointer goes back to the corner and
    // tries again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        homeCapturedPointer();
        if (!walk(stretch->x(x), stretch->y(y))) return "xdotool could not move the pointer\n";
        const std::string problem = pollUntil(
            [&]() -> std::string {
                const auto shot = s.window.capture();
                return shot && cursorDrawnAt(*shot, *stretch, points, x, y) ? std::string() : "no cursor\n";
            },
            2s);
        if (problem.empty()) return {};
    }
    return "the software cursor is not drawn at (" + std::to_string(x) + ", " + std::to_string(y) +
           ") after the pointer was moved there\n";
}

bool walkCapturedPointer(const Session& s, int x, int y, int toX, int toY) {
    const auto stretch = stretchOf(s);
    return stretch && walk(stretch->x(toX) - stretch->x(x), stretch->y(toY) - stretch->y(y));
}

} // namespace qfe2e
