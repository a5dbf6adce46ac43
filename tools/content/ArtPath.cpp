/*
 * Turns vector paths into the text of paths.txt. Each point is written with its anchor, its
 * handles and the length of the segment that starts at it. Segment lengths are measured by summing
 * chords along the cubic curve.
 */
#include "content/ArtPath.h"

#include <cmath>
#include <cstdio>

namespace qfcontent {

float segmentLength(const ArtPathPoint& from, const ArtPathPoint& to) {
    // Sampled arc length: exact for straight segments, well within a pixel for the gentle curves of art.
    const int steps = 64;
    float length = 0, px = from.x, py = from.y;
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / steps, u = 1 - t;
        // A cubic Bezier in Bernstein form. The control points are `from`'s anchor, `from`'s
        // forward handle, `to`'s backward handle and `to`'s anchor.
        float x = u * u * u * from.x + 3 * u * u * t * from.forwardX + 3 * u * t * t * to.backwardX + t * t * t * to.x;
        float y = u * u * u * from.y + 3 * u * u * t * from.forwardY + 3 * u * t * t * to.backwardY + t * t * t * to.y;
        length += std::hypot(x - px, y - py);
        px = x;
        py = y;
    }
    return length;
}

std::string pathListText(const std::vector<ArtPath>& paths) {
    std::string out = std::to_string(paths.size()) + "\n";
    char number[64];
    auto put = [&](float v, const char* after) {
        // Every number is written with three decimals, e.g. 2 becomes "2.000".
        std::snprintf(number, sizeof number, "%.3f%s", double(v), after);
        out += number;
    };
    for (const ArtPath& path : paths) {
        out += path.name + "\n" + std::to_string(path.subpaths.size()) + "\n";
        for (const ArtSubpath& sub : path.subpaths) {
            out += std::string(sub.closed ? "1" : "0") + " " + std::to_string(sub.points.size()) + "\n";
            for (size_t i = 0; i < sub.points.size(); ++i) {
                const ArtPathPoint& p = sub.points[i];
                bool last = i + 1 == sub.points.size();
                // The last point of an open subpath starts no segment; its length is written as 0.
                float length = last && !sub.closed ? 0.0f : segmentLength(p, sub.points[last ? 0 : i + 1]);
                put(p.x, " ");
                put(p.y, " ");
                put(p.forwardX, " ");
                put(p.forwardY, " ");
                put(p.backwardX, " ");
                put(p.backwardY, " ");
                put(length, "\n");
            }
        }
    }
    return out;
}

} // namespace qfcontent
