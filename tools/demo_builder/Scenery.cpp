/*
 * Paints the coast scene procedurally, back to front: sky, sea, cliff, lighthouse, then an
 * optional uniform darkening. One Random seeded by the caller is passed first to the sky and then
 * to the sea, so the order of those two calls fixes which numbers each gets. The same seed and
 * size give the same picture. All geometry derives from the image size: the horizon is at 58% of
 * the height, the cliff top at 52%, and the lighthouse base 24 px above the cliff top.
 */
#include "Scenery.h"

#include <cmath>

#include "content/Draw.h"
#include "content/Random.h"

using namespace qfcontent;

namespace {

constexpr Argb kSkyTop = argb(255, 18, 24, 64);
constexpr Argb kSkyBottom = argb(255, 232, 132, 92);

void paintSky(Image& img, int horizon, Random& random) {
    fillVerticalGradient(img, 0, horizon, kSkyTop, kSkyBottom);
    for (int i = 0; i < 90; ++i) {
        // There are 90 stars, each placed only in the upper 55% of the sky, with random size and
        // alpha.
        float x = random.range(0, float(img.width())), y = random.range(0, float(horizon) * 0.55f);
        fillCircle(img, x, y, random.range(0.6f, 1.6f), argb(int(random.range(120, 255)), 255, 250, 230));
    }
    float moonX = float(img.width()) * 0.78f, moonY = float(horizon) * 0.28f;
    fillCircle(img, moonX, moonY, 46, argb(40, 255, 240, 200));
    // A faint halo of radius 46 is drawn under the radius-30 disc.
    fillCircle(img, moonX, moonY, 30, argb(255, 250, 242, 214));
    // A crescent: a disc of the sky's own colour bites into the moon.
    fillCircle(img, moonX + 12, moonY - 6, 26, mix(kSkyTop, kSkyBottom, (moonY - 6) / float(horizon)));
}

void paintSea(Image& img, int horizon, Random& random) {
    fillVerticalGradient(img, horizon, img.height(), argb(255, 70, 92, 130), argb(255, 12, 30, 52));
    for (int i = 0; i < 140; ++i) {
        float y = random.range(float(horizon) + 4, float(img.height()));
        // `depth` runs from 0 at the horizon to 1 at the bottom edge, scaling each streak. Worked
        // example: halfway down, the streak is 35 px long, 2 px thick and has alpha 100.
        float depth = (y - float(horizon)) / float(img.height() - horizon);
        float x = random.range(0, float(img.width())), len = 10 + 50 * depth;
        drawLine(img, {x, y}, {x + len, y}, 1 + 2 * depth, argb(int(60 + 80 * depth), 170, 200, 230));
    }
    // The moon's path on the water.
    float moonX = float(img.width()) * 0.78f;
    for (int i = 0; i < 30; ++i) {
        // The 30 rows are spaced by 1/34 of the sea's height, so the last row ends above the
        // bottom edge. With a height of 768 the sea is 323 px tall and the rows are about 9.5 px
        // apart.
        float y = float(horizon) + 6 + float(i) * float(img.height() - horizon) / 34.0f;
        float half = 6 + float(i) * 1.5f;
        // Each row reaches `half` to the left but only 0.6 × `half` to the right. `half` grows
        // from 6 to 49.5 going down.
        drawLine(img, {moonX - half, y}, {moonX + half * 0.6f, y}, 2, argb(150, 250, 236, 200));
    }
}

void paintCliff(Image& img, float cliffTop) {
    const float w = float(img.width()), h = float(img.height());
    std::vector<Point> rock = {{0, cliffTop - 20}, {w * 0.12f, cliffTop - 30}, {w * 0.24f, cliffTop - 26},
                               {w * 0.33f, cliffTop + 10}, {w * 0.40f, cliffTop + 70}, {w * 0.47f, h * 0.86f},
                               {w * 0.55f, h}, {0, h}};
    // The rock is shaded row by row from the first colour at the cliff top toward the second at
    // the bottom edge.
    fillShape(img, 0, int(cliffTop - 40), img.width(), img.height(), polygon(rock), [&](int, int y) {
        return mix(argb(255, 74, 62, 66), argb(255, 28, 24, 30), (float(y) - cliffTop) / (h - cliffTop));
    });
    // The grass is a thin cap lying along the rock's upper edge on the left.
    std::vector<Point> grass = {{0, cliffTop - 26}, {w * 0.12f, cliffTop - 36}, {w * 0.24f, cliffTop - 32},
                                {w * 0.30f, cliffTop - 10}, {w * 0.24f, cliffTop - 14}, {w * 0.12f, cliffTop - 16},
                                {0, cliffTop - 8}};
    fillPolygon(img, grass, argb(255, 58, 96, 60));
}

void paintLighthouse(Image& img, float cx, float base, bool beam) {
    // The tower keeps its place in the sky on the wide, lower pictures too.
    const float top = base - float(img.height()) * 0.29f, lampY = top - 46;
    // Tower: tapering, painted in red and white bands.
    std::vector<Point> tower = {{cx - 42, base}, {cx + 42, base}, {cx + 26, top}, {cx - 26, top}};
    fillShape(img, int(cx - 44), int(top - 2), int(cx + 45), int(base + 2), polygon(tower), [&](int x, int y) {
        // The bands are 50 px tall, counted up from the base, and the odd bands take the first
        // colour. Both band colours darken toward the sides by |x − cx| / 90, which is about 0.47
        // at the base's edge.
        bool red = int((base - float(y)) / 50.0f) % 2 == 1;
        Argb c = red ? argb(255, 186, 44, 40) : argb(255, 238, 232, 222);
        return mix(c, argb(255, 40, 30, 40), std::fabs(float(x) - cx) / 90.0f);
    });
    fillRoundedRect(img, cx - 16, base - 70, 32, 56, 14, argb(255, 64, 44, 36));   // door
    fillRoundedRect(img, cx - 40, top - 10, 80, 12, 3, argb(255, 40, 40, 48));     // gallery
    fillRoundedRect(img, cx - 22, lampY, 44, 38, 4, argb(255, 255, 226, 120));     // lamp room
    // This draws three bars, at cx − 11, cx and cx + 11.
    for (float bar = cx - 11; bar < cx + 22; bar += 11)
        drawLine(img, {bar, lampY}, {bar, lampY + 38}, 2, argb(255, 60, 50, 50));
    fillPolygon(img, {{cx - 30, lampY}, {cx + 30, lampY}, {cx, lampY - 34}}, argb(255, 40, 40, 48));   // roof
    // Four rings of radius 100, 80, 60 and 40, each with alpha 22, are stacked so the glow
    // thickens toward the lamp.
    for (float r = 100; r > 20; r -= 20) fillCircle(img, cx, lampY + 18, r, argb(22, 255, 226, 140));
    if (beam)
        fillPolygon(img, {{cx + 10, lampY + 10}, {float(img.width()), lampY - 70}, {float(img.width()), lampY + 90},
                          {cx + 10, lampY + 28}},
                    argb(50, 255, 236, 170));
}

} // namespace

// Worked example: height 768 gives horizon 445 and cliff top 399.36; height 576 gives 334 and
// 299.52.
Image paintCoast(int width, int height, uint64_t seed, const CoastLook& look) {
    Image img(width, height, argb(255, 0, 0, 0));
    Random random(seed);
    const int horizon = height * 58 / 100;
    paintSky(img, horizon, random);
    paintSea(img, horizon, random);
    const float cliffTop = float(height) * 0.52f;
    paintCliff(img, cliffTop);
    paintLighthouse(img, float(width) * 0.16f, cliffTop - 24, look.beam);
    // Using the same colour at both ends makes an even veil with alpha darkness × 255; for
    // example, 0.5 gives 127. The veil is skipped when darkness is 0.
    if (look.darkness > 0) fillVerticalGradient(img, 0, height, argb(int(look.darkness * 255), 0, 0, 0),
                                                argb(int(look.darkness * 255), 0, 0, 0));
    return img;
}
