/*
 * Finds points along exported paths by fraction of their length. A segment is a straight line when
 * both of its ends are straight, and a cubic Bezier using the tripled handles otherwise. toPolygon
 * ear-clips each subpath's anchors into one BoundingPolygon of triangles, testing them in clamped
 * integer coordinates; randomPoint picks a triangle by area and a point inside it.
 */
#include "ximage/PsdPath.h"

#include "engine/platform/Rand.h"
#include "ximage/Numbers.h"

#include <cmath>
#include <cstdio>

void PsdSubpath::pointAt(float f, float& x, float& y) const {
    const int n = static_cast<int>(points.size());
    if (n == 0) {
        x = y = 0;
        return;
    }
    // Example: a closed subpath with point lengths 10 and 20 and f = 0.5 gives a = 15; the walk
    // stops at i = 1 with b = 30, so e = 0.75 and s = 0.25, a quarter of the way along the second
    // segment.
    const float a = length * f;
    float b = 0;
    int i = 0;
    for (; i < n; ++i) {
        b += points[i].length;
        if (b >= a) break;
    }
    if (i >= n) {
        x = points[0].x;
        y = points[0].y;
        return;
    }
    const PsdPathPoint& p = points[i];
    // A zero-length segment is a point: there is nothing to divide.
    if (!(p.length > 0)) {
        x = p.x;
        y = p.y;
        return;
    }
    float e = (b - a) / p.length;
    if (e > 1) e = 1;
    const float s = 1 - e;
    // The last point of an open subpath starts no segment, so its anchor is returned.
    if (i == n - 1 && !closed) {
        x = p.x;
        y = p.y;
        return;
    }
    const PsdPathPoint& q = points[i == n - 1 ? 0 : i + 1];
    if (p.straight && q.straight) {
        x = p.x + s * (q.x - p.x);
        y = p.y + s * (q.y - p.y);
        return;
    }
    const float t = 1 - s;
    // With t = 1 - s, the tripled handles supply the Bezier's 3t²s and 3ts² factors; s = 0 gives p
    // and s = 1 gives q.
    x = t * t * t * p.x + t * t * s * p.fx + t * s * s * q.bx + s * s * s * q.x;
    y = t * t * t * p.y + t * t * s * p.fy + t * s * s * q.by + s * s * s * q.y;
}

void PsdPath::translate(float dx, float dy) {
    for (auto& sub : subpaths)
        for (auto& p : sub.points) {
            p.x += dx;
            p.y += dy;
            // The handles move three times as far because they are stored tripled.
            p.fx += 3 * dx;
            p.fy += 3 * dy;
            p.bx += 3 * dx;
            p.by += 3 * dy;
        }
}

void PsdPath::pointAt(float f, float& x, float& y) const {
    x = y = 0;
    if (subpaths.empty()) return;
    // Example: two subpaths of length 10 and f = 0 give a = 20, reached in the second subpath with
    // g = 0, its start; f near 1 gives a near 0, which ends in the first subpath with g = 1.
    const float a = (1 - f) * length;
    float b = 0;
    for (const auto& sub : subpaths) {
        b += sub.length;
        if (b >= a) {
            float g = sub.length > 0 ? (b - a) / sub.length : 1.0f;
            if (g > 1) g = 1;
            sub.pointAt(g, x, y);
            return;
        }
    }
    // Reached for f below 0 or a NaN fraction.
    if (!subpaths[0].points.empty()) {
        x = subpaths[0].points[0].x;
        y = subpaths[0].points[0].y;
    }
}

namespace {

struct IntPoint {
    int64_t x, y;
};

// Integer coordinates are clamped so that the cross products and the area sums cannot overflow.
constexpr int64_t kCoordinateLimit = int64_t(1) << 24;
int64_t clampCoordinate(float v) {
    const int64_t i = truncToInt(v);
    return i > kCoordinateLimit ? kCoordinateLimit : (i < -kCoordinateLimit ? -kCoordinateLimit : i);
}
IntPoint truncated(const PsdPathPoint& p) { return {clampCoordinate(p.x), clampCoordinate(p.y)}; }

// True when p lies on all three edges' positive side or on an edge, so a vertex that equals a
// corner also counts as inside.
bool insideTriangle(IntPoint a, IntPoint b, IntPoint c, IntPoint p) {
    const int64_t c1 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const int64_t c2 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int64_t c3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    return c1 >= 0 && c2 >= 0 && c3 >= 0;
}

bool isEar(const std::vector<PsdPathPoint>& pts, const std::vector<int>& v, int u, int vi, int w) {
    const PsdPathPoint& A = pts[v[u]];
    const PsdPathPoint& B = pts[v[vi]];
    const PsdPathPoint& C = pts[v[w]];
    // The middle vertex must turn the positive way by more than a small margin, so collinear and
    // reflex triples are never ears.
    if ((B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y) <= 0.0001f) return false;
    const IntPoint a = truncated(A), b = truncated(B), c = truncated(C);
    for (int k = 0; k < static_cast<int>(v.size()); ++k) {
        if (k == u || k == vi || k == w) continue;
        if (insideTriangle(a, b, c, truncated(pts[v[k]]))) return false;
    }
    return true;
}

bool triangulate(const PsdSubpath& sub, BoundingPolygon& polygon) {
    const auto& pts = sub.points;
    const int n = static_cast<int>(pts.size());
    if (n < 3) return false;
    if (n > kMaxPolygonPoints) {
        std::printf("error: sciezka ograniczajaca ma za duzo punktow (%i)\n", n);
        return false;
    }
    int64_t twiceArea = 0;
    for (int k = 0; k < n; ++k) {
        const IntPoint c = truncated(pts[k]);
        const IntPoint p = truncated(pts[(k + n - 1) % n]);
        twiceArea += c.y * p.x - c.x * p.y;
        if (!pts[k].straight)
            std::printf("warning: sciezka nie jest prosta (sciezka ograniczajaca musi sie skladac tylko z linii prostych)\n");
    }
    std::vector<int> v(n);
    // twiceArea is the shoelace sum; when it is not positive, the vertices are taken in reverse so
    // that their winding matches the ear test's positive turn.
    for (int k = 0; k < n; ++k) v[k] = twiceArea < 1 ? n - 1 - k : k;

    int nv = n;
    int count = 2 * nv;
    int m = 0;
    for (int vi = nv - 1; nv > 2;) {
        // Two passes over the remaining vertices without finding an ear end the clipping;
        // triangles clipped before that stay in polygon.
        if (count-- <= 0) {
            std::printf("error: niewlasciwy wielokat ograniczajacy - boki nie moga sie przecinac (m: %i, v: %i, nv: %i)\n",
                        m, vi, nv);
            return false;
        }
        int u = vi;
        if (nv <= u) u = 0;
        vi = u + 1;
        if (nv <= vi) vi = 0;
        int w = vi + 1;
        if (nv <= w) w = 0;
        if (!isEar(pts, v, u, vi, w)) continue;
        const PsdPathPoint& A = pts[v[u]];
        const PsdPathPoint& B = pts[v[vi]];
        const PsdPathPoint& C = pts[v[w]];
        const IntPoint a = truncated(A), b = truncated(B), c = truncated(C);
        const int64_t twice = (c.y - a.y) * b.x + (a.y - b.y) * c.x + (b.y - c.y) * a.x;
        const int64_t area = (twice < 0 ? -twice : twice) / 2;
        // Areas are whole numbers, so a sliver such as (0,0), (1,0), (0,1), with twice = 1, gets
        // area 0 and is clipped without being stored.
        if (area > 0) {
            polygon.triangles.push_back({A.x, A.y, B.x, B.y, C.x, C.y, area});
            polygon.totalArea += area;
        }
        ++m;
        v.erase(v.begin() + vi);
        --nv;
        count = 2 * nv;
    }
    return true;
}

} // namespace

// Every subpath is tried and appended to the same polygon, even after one fails.
bool PsdPath::toPolygon(BoundingPolygon& polygon) const {
    bool ok = true;
    for (const auto& sub : subpaths)
        if (!triangulate(sub, polygon)) ok = false;
    return ok;
}

void BoundingPolygon::randomPoint(float& x, float& y) const {
    x = y = 0;
    if (empty()) return;
    // Example: with triangle areas 3 and 5 the total is 8; n from 0 to 2 picks the first triangle,
    // and n from 3 to 7 the second.
    const int64_t n = (int64_t(Kest3::Rand()) * 65536 + Kest3::Rand()) % totalArea;
    const Triangle* t = &triangles.back();
    int64_t sum = 0;
    for (const auto& tri : triangles) {
        sum += tri.area;
        if (sum > n) {
            t = &tri;
            break;
        }
    }
    float r1 = Kest3::Rand() / 32767.0f;
    float r2 = Kest3::Rand() / 32767.0f;
    // Reflecting both weights when their sum reaches 1 keeps the point inside the triangle.
    if (r1 + r2 >= 1) {
        r1 = 1 - r1;
        r2 = 1 - r2;
    }
    const float r3 = 1 - r1 - r2;
    x = r1 * t->ax + r2 * t->bx + r3 * t->cx;
    y = r1 * t->ay + r2 * t->by + r3 * t->cy;
}

bool BoundingPolygon::contains(float x, float y) const {
    for (const auto& t : triangles) {
        // The same side of all three edges, whichever way the triangle winds.
        const float d1 = (t.bx - t.ax) * (y - t.ay) - (t.by - t.ay) * (x - t.ax);
        const float d2 = (t.cx - t.bx) * (y - t.by) - (t.cy - t.by) * (x - t.bx);
        const float d3 = (t.ax - t.cx) * (y - t.cy) - (t.ay - t.cy) * (x - t.cx);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        // A point whose values are not of both signs is inside or on an edge.
        if (!(negative && positive)) return true;
    }
    return false;
}
