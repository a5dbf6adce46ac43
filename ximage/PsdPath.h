#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One point of an exported vector path. The handles are stored multiplied by 3, ready for the cubic
// Bezier sum; a point whose handles both equal its anchor is straight.
struct PsdPathPoint {
    float x = 0, y = 0;            // anchor
    float fx = 0, fy = 0;          // forward handle (tripled)
    float bx = 0, by = 0;          // backward handle (tripled)
    float length = 0;              // length of the segment that starts here (used for timing)
    uint8_t straight = 0;
};

struct PsdSubpath {
    int pointCount = 0;
    std::vector<PsdPathPoint> points;
    int closed = 0;
    float length = 0;  // segment lengths, the last point's only when closed

    // Point at fraction f (0..1) of this subpath's length.
    void pointAt(float f, float& x, float& y) const;
};

// A triangulated bounding path from which uniformly random points are drawn.
struct BoundingPolygon {
    struct Triangle {
        float ax, ay, bx, by, cx, cy;
        int64_t area;
    };
    std::vector<Triangle> triangles;
    int64_t totalArea = 0;

    bool empty() const { return totalArea <= 0 || triangles.empty(); }
    // Uses Kest3::Rand. On an empty polygon the result is (0, 0); callers fall back to a rectangle.
    void randomPoint(float& x, float& y) const;
    // Whether the point lies in one of the triangles (edges included).
    bool contains(float x, float y) const;
};

struct PsdPath {
    std::vector<PsdSubpath> subpaths;
    int subpathCount = 0;
    float length = 0;  // sum of the subpath lengths
    std::string name;
    bool found = false;

    void translate(float dx, float dy);
    // Fraction 0..1 of the whole path; the last subpath is walked first.
    void pointAt(float f, float& x, float& y) const;
    // Triangulates every subpath on its anchors (ear clipping); true when every subpath succeeds.
    bool toPolygon(BoundingPolygon& polygon) const;
};

// Subpaths with more points than this are refused by toPolygon: ear clipping is cubic in the worst case.
constexpr int kMaxPolygonPoints = 1024;
