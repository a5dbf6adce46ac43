/*
 * Paints each prop of the demo from scratch into a fixed-size Image with the Draw.h primitives and
 * returns it, with no state shared between the functions beyond the three colour constants. Each
 * picture is built back to front: a darker outline or base shape first, then a slightly smaller
 * lighter face, then details and highlights. Later fills paint over earlier ones, so reordering
 * the calls changes what shows.
 */
#include "Props.h"

#include <cmath>

#include "content/Draw.h"

using namespace qfcontent;

namespace {

constexpr Argb kOutline = argb(255, 34, 26, 24);
constexpr Argb kBrass = argb(255, 214, 168, 62);
constexpr Argb kBrassDark = argb(255, 150, 108, 34);

} // namespace

Image paintShell() {
    Image img(52, 44);
    std::vector<Point> fan;
    // Thirteen points sweep the angle from 1.1π to 1.9π; with y growing downward this is an arc
    // above the hinge at (26, 40). The radius alternates 24 and 22 to give a scalloped rim. Worked
    // example: i = 0 gives a = 1.1π and r = 24, so the point is about (2.0, 29.3); i = 6 gives a =
    // 1.5π and the point (26, 5.2).
    for (int i = 0; i <= 12; ++i) {
        float a = 3.1415927f * (1.1f + 0.8f * float(i) / 12.0f);
        float r = i % 2 ? 22.0f : 24.0f;
        fan.push_back({26 + r * std::cos(a) * 1.05f, 40 + r * std::sin(a) * 1.45f});
    }
    // The hinge closes the arc into a fan-shaped wedge.
    fan.push_back({26, 40});
    fillPolygon(img, fan, kOutline);
    // This overwrites `fan` in place, pulling every point 12% toward the hinge and 1 px up, so the
    // next fill leaves a rim of the outline colour showing. It must therefore come after the first
    // fill.
    for (Point& p : fan) p = {26 + (p.x - 26) * 0.88f, 40 + (p.y - 40) * 0.88f - 1};
    fillPolygon(img, fan, argb(255, 246, 178, 168));
    // Ribs go at the odd steps 1, 3, …, 11, which is six lines. They reach 19 px across and 27 px
    // up, so they stay inside the shrunk face.
    for (int i = 1; i < 12; i += 2) {
        float a = 3.1415927f * (1.1f + 0.8f * float(i) / 12.0f);
        drawLine(img, {26, 38}, {26 + 19 * std::cos(a), 38 + 27 * std::sin(a)}, 1.5f, argb(255, 200, 120, 118));
    }
    return img;
}

Image paintKey() {
    Image img(64, 26);
    // The ring is a circle of radius 11 minus a hole of radius 5. The lighter ring drawn over it
    // (radius 9 minus 6) leaves dark bands at both edges.
    fillShape(img, 0, 0, 28, 26, subtract(circle(13, 13, 11), circle(13, 13, 5)), kBrassDark);
    fillShape(img, 0, 0, 28, 26, subtract(circle(13, 13, 9), circle(13, 13, 6)), kBrass);
    // The shaft runs from x = 22 to 62, overlapping the ring so the two join.
    fillRoundedRect(img, 22, 10, 40, 6, 2, kBrass);
    fillRoundedRect(img, 46, 15, 5, 8, 1, kBrass);
    fillRoundedRect(img, 55, 15, 5, 10, 1, kBrass);
    drawLine(img, {24, 11}, {60, 11}, 1, argb(255, 250, 220, 140));
    return img;
}

Image paintBell() {
    Image img(46, 50);
    std::vector<Point> bell = {{14, 8}, {32, 8}, {35, 24}, {42, 40}, {4, 40}, {11, 24}};
    fillPolygon(img, bell, kBrassDark);
    std::vector<Point> face = {{16, 10}, {30, 10}, {33, 25}, {38, 38}, {8, 38}, {13, 25}};
    fillPolygon(img, face, kBrass);
    fillRoundedRect(img, 19, 1, 8, 9, 3, kBrassDark);
    fillCircle(img, 23, 44, 5, argb(255, 90, 70, 40));
    drawLine(img, {17, 14}, {13, 34}, 2, argb(200, 255, 236, 170));
    return img;
}

Image paintOilCan() {
    Image img(58, 46);
    fillRoundedRect(img, 4, 16, 32, 28, 6, kOutline);
    fillRoundedRect(img, 6, 18, 28, 24, 5, argb(255, 120, 136, 150));
    fillRoundedRect(img, 14, 8, 12, 10, 3, argb(255, 96, 108, 120));
    // The spout is drawn after the body and cap so that it lies on top of them.
    drawLine(img, {32, 24}, {54, 6}, 4, argb(255, 96, 108, 120));
    // The handle ring is centred at x = 6 with radius 9, so part of it reaches past the image's
    // left edge.
    fillShape(img, 0, 0, 58, 46, subtract(circle(6, 28, 9), circle(6, 28, 5)), argb(255, 80, 90, 100));
    fillRoundedRect(img, 8, 26, 24, 5, 2, argb(255, 186, 44, 40));
    return img;
}

Image paintStarfish() {
    Image img(48, 48);
    std::vector<Point> star, inner;
    // Ten points start straight up (−π/2) and step 36°. Even steps are tips at radius 22 and odd
    // steps are notches at radius 9. The inner copy uses radius minus 3, which is 19 and 6.
    for (int i = 0; i < 10; ++i) {
        float a = -1.5707963f + 3.1415927f * float(i) / 5.0f;
        float r = i % 2 ? 9.0f : 22.0f;
        star.push_back({24 + r * std::cos(a), 25 + r * std::sin(a)});
        inner.push_back({24 + (r - 3) * std::cos(a), 25 + (r - 3) * std::sin(a)});
    }
    fillPolygon(img, star, argb(255, 150, 60, 28));
    fillPolygon(img, inner, argb(255, 240, 130, 56));
    // Each dot sits at 55% of an inner point's radius: 10.45 px on a tip ray and 3.3 px on a notch
    // ray.
    for (const Point& p : inner) fillCircle(img, 24 + (p.x - 24) * 0.55f, 25 + (p.y - 25) * 0.55f, 1.4f, argb(255, 255, 210, 150));
    return img;
}

Image paintGull(int wingPosition) {
    Image img(64, 32);
    const float tip[] = {4, 14, 26};
    const Argb wing = argb(255, 240, 240, 236);
    // `wingPosition % 3` picks the wing-tip height: 0 gives 4, 1 gives 14, 2 gives 26, and 3 wraps
    // back to 0. Both wings use the same tip, mirrored about x = 32.
    drawLine(img, {6, tip[wingPosition % 3]}, {24, 16}, 4, wing);
    drawLine(img, {24, 16}, {32, 20}, 4, wing);
    drawLine(img, {32, 20}, {40, 16}, 4, wing);
    drawLine(img, {40, 16}, {58, tip[wingPosition % 3]}, 4, wing);
    fillCircle(img, 32, 20, 3.5f, argb(255, 250, 250, 250));
    return img;
}

Image paintKeeperPortrait() {
    Image img(140, 160);
    // Two rounded rects make a 4 px frame. The layers after them go back to front: coat, face,
    // beard over the chin, cap and peak over the brow, then eyes and nose.
    fillRoundedRect(img, 0.5f, 0.5f, 139, 159, 14, argb(255, 236, 214, 160));
    fillRoundedRect(img, 4.5f, 4.5f, 131, 151, 11, argb(255, 52, 84, 110));
    fillRoundedRect(img, 20, 110, 100, 60, 30, argb(255, 36, 50, 74));             // coat
    fillCircle(img, 70, 76, 36, argb(255, 236, 190, 156));                          // face
    fillPolygon(img, {{36, 84}, {104, 84}, {96, 118}, {70, 128}, {44, 118}}, argb(255, 226, 226, 220));   // beard
    fillRoundedRect(img, 30, 34, 80, 20, 8, argb(255, 30, 36, 52));                 // cap
    fillRoundedRect(img, 26, 50, 88, 8, 4, argb(255, 20, 24, 36));                  // peak
    fillCircle(img, 57, 74, 4, kOutline);
    fillCircle(img, 83, 74, 4, kOutline);
    fillCircle(img, 70, 88, 6, argb(255, 214, 150, 128));                           // nose
    return img;
}
