#pragma once
#include <functional>
#include <vector>

#include "content/Image.h"

namespace qfcontent {

struct Point {
    float x = 0;
    float y = 0;
};

// Shape painting for procedural art. Edges are antialiased from a signed distance (negative inside),
// which keeps every shape to one small function and gives clean alpha for pixel-exact hit tests.
using Distance = std::function<float(float x, float y)>;

// Composites `colour` over every pixel of the box [x0, x1) x [y0, y1) by the coverage of `inside`.
void fillShape(Image& img, int x0, int y0, int x1, int y1, const Distance& inside, Argb colour);
// The same with a colour that varies over the picture (gradients, patterns).
void fillShape(Image& img, int x0, int y0, int x1, int y1, const Distance& inside,
               const std::function<Argb(int x, int y)>& colourAt);

Distance circle(float cx, float cy, float r);
Distance ellipse(float cx, float cy, float rx, float ry);
Distance roundedRect(float x, float y, float w, float h, float radius);
Distance capsule(Point a, Point b, float halfWidth);
Distance polygon(std::vector<Point> points);
// Points inside `outer` and outside `hole`.
Distance subtract(Distance outer, Distance hole);

void fillCircle(Image& img, float cx, float cy, float r, Argb colour);
void fillRoundedRect(Image& img, float x, float y, float w, float h, float radius, Argb colour);
void fillPolygon(Image& img, const std::vector<Point>& points, Argb colour);
void drawLine(Image& img, Point a, Point b, float width, Argb colour);
// Top-to-bottom gradient over the rows [y0, y1) of the whole width.
void fillVerticalGradient(Image& img, int y0, int y1, Argb top, Argb bottom);

} // namespace qfcontent
