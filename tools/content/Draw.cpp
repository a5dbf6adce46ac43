/*
 * Draws antialiased shapes from signed distance functions. Each shape builder returns a `Distance`
 * that is negative inside the shape, zero on its edge and positive outside. `fillShape` clips a
 * box to the image and samples each pixel centre in it. It turns the distance into a coverage
 * value and blends the colour by that amount. The fill helpers compute each shape's bounding box
 * with a margin and pass it to `fillShape`.
 */
#include "content/Draw.h"

#include <algorithm>
#include <cmath>

namespace qfcontent {

void fillShape(Image& img, int x0, int y0, int x1, int y1, const Distance& inside,
               const std::function<Argb(int x, int y)>& colourAt) {
    // The box is clipped to the image, so shapes partly or wholly off the picture draw only their
    // visible pixels.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img.width());
    y1 = std::min(y1, img.height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // A distance of -0.5 or less gives full coverage, 0 gives half and 0.5 or more skips
            // the pixel; the edge is thus spread over one pixel.
            float coverage = std::clamp(0.5f - inside(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            if (coverage > 0.0f) img.blend(x, y, colourAt(x, y), coverage);
        }
}

void fillShape(Image& img, int x0, int y0, int x1, int y1, const Distance& inside, Argb colour) {
    fillShape(img, x0, y0, x1, y1, inside, [colour](int, int) { return colour; });
}

Distance circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Distance ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact enough for antialiasing of the gentle ellipses used here.
    float k = std::min(rx, ry);
    // The distance is measured in radius units and scaled by the smaller radius; when rx equals ry
    // it is the exact circle distance.
    return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * k; };
}

Distance roundedRect(float x, float y, float w, float h, float radius) {
    // hx and hy are the half extents of the inner rectangle left after removing the corner radius.
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](float px, float py) {
        float dx = std::fabs(px - cx) - hx, dy = std::fabs(py - cy) - hy;
        float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        // Outside that inner rectangle the distance is to its nearest corner or edge; inside, it
        // is the negative distance to the closer edge. The radius is then subtracted to round the
        // corners.
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
    };
}

namespace {

float segmentDistance(Point p, Point a, Point b) {
    float bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // The projection is clamped to the segment; a zero-length segment measures the distance to
    // `a`.
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + bx * t), p.y - (a.y + by * t));
}

} // namespace

Distance capsule(Point a, Point b, float halfWidth) {
    return [=](float x, float y) { return segmentDistance({x, y}, a, b) - halfWidth; };
}

Distance polygon(std::vector<Point> points) {
    return [pts = std::move(points)](float x, float y) {
        // With fewer than three points every sample lies far outside, so nothing is filled.
        if (pts.size() < 3) return 1e9f;
        float nearest = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            nearest = std::min(nearest, segmentDistance({x, y}, a, b));
            // Even-odd crossing test: the first condition ensures a.y differs from b.y, so the
            // division is never by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
}

Distance subtract(Distance outer, Distance hole) {
    // A point is inside only where it is inside `outer` and outside `hole`.
    return [=](float x, float y) { return std::max(outer(x, y), -hole(x, y)); };
}

void fillCircle(Image& img, float cx, float cy, float r, Argb colour) {
    // The extra pixel before the shape and the two after it cover the antialiased edge and the
    // truncation of `int()`.
    fillShape(img, int(cx - r - 1), int(cy - r - 1), int(cx + r + 2), int(cy + r + 2), circle(cx, cy, r), colour);
}

void fillRoundedRect(Image& img, float x, float y, float w, float h, float radius, Argb colour) {
    fillShape(img, int(x - 1), int(y - 1), int(x + w + 2), int(y + h + 2), roundedRect(x, y, w, h, radius), colour);
}

void fillPolygon(Image& img, const std::vector<Point>& points, Argb colour) {
    if (points.empty()) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    fillShape(img, int(x0 - 1), int(y0 - 1), int(x1 + 2), int(y1 + 2), polygon(points), colour);
}

void drawLine(Image& img, Point a, Point b, float width, Argb colour) {
    // The box reaches half the width plus one pixel beyond both end points.
    float r = width / 2 + 1;
    fillShape(img, int(std::min(a.x, b.x) - r), int(std::min(a.y, b.y) - r), int(std::max(a.x, b.x) + r + 1),
              int(std::max(a.y, b.y) + r + 1), capsule(a, b, width / 2), colour);
}

void fillVerticalGradient(Image& img, int y0, int y1, Argb top, Argb bottom) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, img.height());
    for (int y = y0; y < y1; ++y) {
        // The gradient spans the rows that remain after clipping. For rows 0 to 4, t runs 0, 0.25,
        // 0.5, 0.75 and 1; a single row gets the top colour.
        Argb c = mix(top, bottom, y1 - y0 > 1 ? float(y - y0) / float(y1 - y0 - 1) : 0.0f);
        // Each row is blended across the full image width with no coverage value.
        for (int x = 0; x < img.width(); ++x) img.blend(x, y, c);
    }
}

} // namespace qfcontent
