#pragma once
#include <string>
#include <vector>

namespace qfcontent {

// One anchor of a vector path with its two handles, in document pixels. A point whose handles both
// equal its anchor is a corner joined by straight lines.
struct ArtPathPoint {
    float x = 0, y = 0;
    float forwardX = 0, forwardY = 0;
    float backwardX = 0, backwardY = 0;

    static ArtPathPoint corner(float x, float y) { return {x, y, x, y, x, y}; }
};

struct ArtSubpath {
    bool closed = false;
    std::vector<ArtPathPoint> points;
};

struct ArtPath {
    std::string name;   // may hold spaces, not line breaks
    std::vector<ArtSubpath> subpaths;
};

// The whitespace-separated `paths.txt` text: the path count, then per path its name line, the subpath
// count and per subpath the closed flag, the point count and seven numbers per point (anchor, forward
// handle, backward handle, length of the segment that starts at the point).
std::string pathListText(const std::vector<ArtPath>& paths);

// Length of the cubic segment from `from` to `to` (forward handle of `from`, backward handle of `to`).
float segmentLength(const ArtPathPoint& from, const ArtPathPoint& to);

} // namespace qfcontent
