#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Draw.h"
#include "content/PngWriter.h"

using namespace qfcontent;

namespace {

constexpr int kSizes[] = {48, 128, 256};

// The drawing is laid out on a 256-unit square and scaled to the picture, so every size shows the same icon.
Image paintIcon(int size) {
    Image img(size, size);
    const float u = float(size) / 256.0f;
    auto at = [u](float x, float y) { return Point{x * u, y * u}; };

    // The night sky on a rounded tile, darker at the top, with the sea below the horizon.
    auto tile = roundedRect(8 * u, 8 * u, 240 * u, 240 * u, 40 * u);
    fillShape(img, 0, 0, size, size, tile, [size](int, int y) {
        return mix(argb(255, 18, 24, 64), argb(255, 232, 132, 92), float(y) / float(size) * 1.2f);
    });
    auto sea = [tile, u](float x, float y) { return std::max(tile(x, y), 176 * u - y); };
    fillShape(img, 0, 0, size, size, sea, [size](int, int y) {
        return mix(argb(255, 52, 78, 118), argb(255, 12, 30, 52), float(y) / float(size));
    });

    // The beam sweeping to the right, then the rock the tower stands on.
    fillPolygon(img, {at(132, 70), at(244, 30), at(244, 112), at(132, 84)}, argb(90, 255, 236, 170));
    fillPolygon(img, {at(40, 232), at(64, 188), at(128, 176), at(188, 190), at(214, 232)}, argb(255, 58, 52, 58));

    // The tower: tapering, in red and white bands, shaded towards its edges.
    const float base = 192, top = 92, cx = 128;
    fillShape(img, 0, 0, size, size, polygon({at(cx - 36, base), at(cx + 36, base), at(cx + 22, top), at(cx - 22, top)}),
              [u, cx](int x, int y) {
                  bool red = int((192.0f - float(y) / u) / 25.0f) % 2 == 1;
                  Argb c = red ? argb(255, 196, 48, 42) : argb(255, 240, 234, 224);
                  return mix(c, argb(255, 40, 30, 40), std::abs(float(x) / u - cx) / 80.0f);
              });
    fillRoundedRect(img, (cx - 9) * u, (base - 34) * u, 18 * u, 30 * u, 8 * u, argb(255, 64, 44, 36));   // door

    // Gallery, the lit lamp room with its glow, and the roof.
    fillCircle(img, cx * u, 76 * u, 44 * u, argb(60, 255, 226, 140));
    fillRoundedRect(img, (cx - 32) * u, (top - 8) * u, 64 * u, 10 * u, 3 * u, argb(255, 40, 40, 48));
    fillRoundedRect(img, (cx - 18) * u, 60 * u, 36 * u, 26 * u, 3 * u, argb(255, 255, 226, 120));
    drawLine(img, at(cx, 60), at(cx, 86), std::max(1.0f, 3 * u), argb(255, 60, 50, 50));
    fillPolygon(img, {at(cx - 26, 61), at(cx + 26, 61), at(cx, 34)}, argb(255, 40, 40, 48));
    return img;
}

} // namespace

void writeDesktopIcons(Demo& demo) {
    for (int size : kSizes) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        demo.check(writePng(demo.root / "icons" / "hicolor" / dir / "apps" / "quenfold.png", paintIcon(size)));
    }
}
