/*
 * Parses bytes as layer paths, then for each path samples four points along it, converts it to a
 * bounding polygon, picks four random points from that polygon, and shifts the path by (3, -7).
 */
#include "ximage/PsdLayerList.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    PsdLayerList list;
    list.parsePaths(std::string_view(reinterpret_cast<const char*>(data), size));
    for (PsdPath& path : list.paths) {
        float x, y;
        for (float f : {0.0f, 0.25f, 0.5f, 1.0f}) path.pointAt(f, x, y);
        BoundingPolygon polygon;
        path.toPolygon(polygon);
        for (int i = 0; i < 4; ++i) polygon.randomPoint(x, y);
        path.translate(3, -7);
    }
    return 0;
}
