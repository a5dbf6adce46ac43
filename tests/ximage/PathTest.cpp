/*
 * Covers how PsdLayerList reads paths and the geometry built on them. parsePaths takes a path
 * count, then for each path a name line and a subpath count. Each subpath has a closed flag and a
 * point count, then one line per point: x, y, forward handle, backward handle and segment length.
 * PsdPath answers findPath, samples a point by fraction of length with pointAt, moves with
 * translate and converts with toPolygon. BoundingPolygon gives containment tests and random points
 * weighted by area. Counts larger than the data must stop the reader at the end of the text.
 */
#include "ximage/PsdLayerList.h"

#include "engine/platform/Rand.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One straight point: handles equal to the anchor.
std::string straight(float x, float y, float length) {
    // Handles equal to the anchor mark the point as straight. The last number is that point's
    // segment length, which is added into the subpath length.
    const std::string a = std::to_string(x) + " " + std::to_string(y);
    return a + " " + a + " " + a + " " + std::to_string(length) + "\n";
}

PsdLayerList readPaths(const std::string& text) {
    PsdLayerList list;
    list.parsePaths(text);
    return list;
}

TEST(Paths, ReadsOpenAndClosedSubpathsWithNamesAndStraightFlags) {
    qftest::TempDir dir;
    // The name line of walk path ends in CR LF, which must not stay in the name. The second
    // subpath is closed (flag 1) with three points, and the middle one is curved. The path single
    // has one subpath with zero points.
    dir.write("art/paths.txt",
              "2\n"
              "walk path\r\n"
              "2\n"
              "0 2\n" + straight(0, 0, 100) + straight(100, 0, 55) +
              "1 3\n" + straight(0, 0, 10) + "10 0 12 1 8 -1 20\n" + straight(10, 10, 30) +
              "single\n1\n0 0\n");
    PsdLayerList list;
    list.read(dir.str() + "/art");
    ASSERT_EQ(list.paths.size(), 2u);

    const PsdPath& walk = list.paths[0];
    EXPECT_EQ(walk.name, "walk path");
    EXPECT_TRUE(walk.found);
    ASSERT_EQ(walk.subpathCount, 2);
    // Open: the last point's segment is left out; closed: every segment counts.
    EXPECT_FLOAT_EQ(walk.subpaths[0].length, 100);
    EXPECT_FLOAT_EQ(walk.subpaths[1].length, 60);
    EXPECT_FLOAT_EQ(walk.length, 160);
    EXPECT_EQ(walk.subpaths[1].closed, 1);
    EXPECT_TRUE(walk.subpaths[0].points[0].straight);
    const PsdPathPoint& curved = walk.subpaths[1].points[1];
    EXPECT_FALSE(curved.straight);
    // Handles are stored tripled for the Bezier sum.
    EXPECT_FLOAT_EQ(curved.fx, 36);
    EXPECT_FLOAT_EQ(curved.fy, 3);
    EXPECT_FLOAT_EQ(curved.bx, 24);
    EXPECT_FLOAT_EQ(curved.by, -3);

    EXPECT_EQ(list.paths[1].name, "single");
    EXPECT_EQ(list.paths[1].subpathCount, 1);
    EXPECT_TRUE(list.paths[1].subpaths[0].points.empty());

    // A name with no match returns a default PsdPath with found false and no subpaths, so callers
    // test found rather than a pointer.
    EXPECT_TRUE(list.findPath("single").found);
    const PsdPath none = list.findPath("nope");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.subpaths.empty());
}

TEST(Paths, CountsThatLieStopAtTheEndOfTheData) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t paths;
    } const cases[] = {
        {"path count larger than the file", "1000000000\np\n0\n", 0},
        {"negative path count", "-3\np\n0\n", 0},
        {"subpath count larger than the file", "1\np\n999999999\n", 0},
        {"point count larger than the file", "2\na\n0\nb\n1\n0 99999999\n0 0 0 0 0 0 1\n", 1},
        {"truncated point", "1\np\n1\n0 1\n0 0 0\n", 0},
        {"not a number", "1\np\n1\n0 1\n0 0 x 0 0 0 1\n", 0},
        {"empty", "", 0},
        {"count only", "1", 0},
    };
    // Each count larger than the data must stop the read. In the point-count case, path a (no
    // subpaths) is kept and b is dropped, giving 1. Stdout is captured so the reader's messages
    // stay out of the test log.
    for (const auto& c : cases) {
        qftest::CaptureStdout capture;
        EXPECT_EQ(readPaths(c.text).paths.size(), c.paths) << c.name;
    }
}

TEST(Paths, NameRestOfLineIsCappedAt126Characters) {
    const std::string rest(200, 'x');
    // 200 characters after the first word exceed the 126 cap. With 100 the whole line fits and
    // becomes the name.
    const PsdLayerList list = readPaths("1\nname " + rest + "\n0\n");
    // What does not fit stays in the stream and the path's counts are then wrong: nothing is read.
    EXPECT_TRUE(list.paths.empty());
    const PsdLayerList ok = readPaths("1\nname " + std::string(100, 'y') + "\n0\n");
    ASSERT_EQ(ok.paths.size(), 1u);
    EXPECT_EQ(ok.paths[0].name, "name " + std::string(100, 'y'));
}

TEST(Paths, SamplingAlongSubpathsAndPaths) {
    // line is open with lengths 100 and 0, so its total is 100. square is closed with four sides
    // of 10, total 40: fraction 0.625 is 25 along, halfway down the third side at (5, 10). zero
    // has length 0 everywhere.
    PsdLayerList list = readPaths("3\n"
                                  "line\n1\n0 2\n" + straight(0, 0, 100) + straight(100, 0, 0) +
                                  "square\n1\n1 4\n" + straight(0, 0, 10) + straight(10, 0, 10) + straight(10, 10, 10) + straight(0, 10, 10) +
                                  "zero\n1\n0 2\n" + straight(5, 5, 0) + straight(5, 5, 0));
    struct Case {
        const char* path;
        float f, x, y;
    } const cases[] = {
        {"line", 0.25f, 25, 0},
        {"line", 1.0f, 100, 0},
        {"line", 0.0f, 0, 0},
        {"square", 0.5f, 10, 10},
        {"square", 0.625f, 5, 10},
        {"square", 1.0f, 0, 0},  // closed: the last segment returns to the first point
        {"zero", 0.5f, 5, 5},    // zero-length segments are points
    };
    for (const auto& c : cases) {
        // The -1 starting values show that pointAt writes both outputs, even on the zero-length
        // path.
        float x = -1, y = -1;
        list.findPath(c.path).pointAt(c.f, x, y);
        EXPECT_NEAR(x, c.x, 1e-3) << c.path << " at " << c.f;
        EXPECT_NEAR(y, c.y, 1e-3) << c.path << " at " << c.f;
    }
}

TEST(Paths, CurvedSegmentFollowsTheCubicBezier) {
    // From (0,0) with forward handle (0,100)/3 to (100,0) with backward handle (100,100)/3, tripled at load.
    PsdLayerList list = readPaths("1\nc\n1\n0 2\n0 0 0 33.333333 0 0 100\n100 0 100 0 100 33.333333 0\n");
    float x, y;
    list.paths[0].pointAt(0.5f, x, y);
    // (1-s)^3 A + (1-s)^2 s H1 + (1-s) s^2 H2 + s^3 B at s = 0.5
    EXPECT_NEAR(x, 0.125f * 0 + 0.125f * 0 + 0.125f * 300 + 0.125f * 100, 1e-3);
    EXPECT_NEAR(y, 0.125f * 100 + 0.125f * 100, 1e-3);
}

TEST(Paths, TranslateMovesAnchorsAndTripledHandles) {
    PsdLayerList list = readPaths("1\np\n1\n0 1\n1 2 3 4 5 6 7\n");
    PsdPath p = list.paths[0];
    // Anchors move by (10, 20) and tripled handles by (30, 60), so they stay at three times an
    // absolute position. The forward x goes from 3 * 3 = 9 to 9 + 30 = 39.
    p.translate(10, 20);
    const PsdPathPoint& pt = p.subpaths[0].points[0];
    EXPECT_FLOAT_EQ(pt.x, 11);
    EXPECT_FLOAT_EQ(pt.y, 22);
    EXPECT_FLOAT_EQ(pt.fx, 9 + 30);
    EXPECT_FLOAT_EQ(pt.fy, 12 + 60);
    EXPECT_FLOAT_EQ(pt.bx, 15 + 30);
    EXPECT_FLOAT_EQ(pt.by, 18 + 60);
}

std::string polygonPath(const std::vector<std::pair<float, float>>& pts) {
    // One closed subpath (flag 1) of straight points, each given a segment length of 1. The
    // expected areas come from the anchors alone.
    std::string s = "1\npoly\n1\n1 " + std::to_string(pts.size()) + "\n";
    for (auto [x, y] : pts) s += straight(x, y, 1);
    return s;
}

TEST(Polygons, TriangulationOfBoundingPaths) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> points;
        bool ok;
        std::size_t triangles;
        int64_t area;
        const char* message;
    } const cases[] = {
        {"square clockwise", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, 2, 10000, nullptr},
        {"square counter-clockwise", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, true, 2, 10000, nullptr},
        {"L shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, true, 4, 300, nullptr},
        {"bow-tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, false, 0, 0, "boki nie moga sie przecinac"},
        {"two points", {{0, 0}, {1, 1}}, false, 0, 0, nullptr},
        {"flat", {{0, 0}, {50, 0}, {100, 0}}, false, 0, 0, nullptr},
    };
    // Both windings give area 10000, so point order does not matter. The 20 by 20 L with a 10 by
    // 10 corner removed is 300 in four triangles. The crossing bow-tie fails with the expected
    // message. Two points and three collinear points also fail, and their output is not checked.
    for (const auto& c : cases) {
        BoundingPolygon polygon;
        bool ok;
        std::string out;
        {
            qftest::CaptureStdout capture;
            const PsdLayerList list = readPaths(polygonPath(c.points));
            // Output is read before the capture scope closes, and it is searched for the expected
            // message after.
            ok = list.paths.at(0).toPolygon(polygon);
            out = capture.text();
        }
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(polygon.triangles.size(), c.triangles) << c.name;
            EXPECT_EQ(polygon.totalArea, c.area) << c.name;
        }
        // A failed subpath keeps the ears clipped before the failure (the bow-tie keeps one).
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << c.name;
        }
    }
}

TEST(Polygons, CurvedPointsWarnOncePerPointButStillTriangulate) {
    qftest::CaptureStdout capture;
    // The first point (forward handle 1, 1) and the third (forward y 90) differ from their
    // anchors, so two warnings are expected. Their anchors still form a right triangle of 100 *
    // 100 / 2 = 5000.
    const PsdLayerList list = readPaths("1\np\n1\n1 3\n0 0 1 1 0 0 1\n100 0 100 0 100 0 1\n0 100 0 90 0 100 1\n");
    BoundingPolygon polygon;
    EXPECT_TRUE(list.paths[0].toPolygon(polygon));
    EXPECT_EQ(polygon.totalArea, 5000);
    const std::string out = capture.text();
    std::size_t count = 0;
    for (std::size_t p = out.find("sciezka nie jest prosta"); p != std::string::npos; p = out.find("sciezka nie jest prosta", p + 1)) ++count;
    EXPECT_EQ(count, 2u);
}

TEST(Polygons, RandomPointsStayInsideAndCoverTheArea) {
    const PsdLayerList list = readPaths(polygonPath({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}));
    BoundingPolygon polygon;
    ASSERT_TRUE(list.paths[0].toPolygon(polygon));
    // Seeding makes the 3000 draws repeatable. Each arm of the L is 100 of the 300 area, so about
    // 1000 points should fall in each, within 150.
    Kest3::SRand(7);
    int upperRight = 0, lowerLeft = 0;
    for (int i = 0; i < 3000; ++i) {
        float x, y;
        polygon.randomPoint(x, y);
        ASSERT_GE(x, -0.01f);
        ASSERT_GE(y, -0.01f);
        // The 0.01 margins allow float rounding on edges shared by triangles.
        ASSERT_FALSE(x > 10.01f && y > 10.01f) << x << "," << y;  // the cut-out corner of the L
        ASSERT_TRUE(polygon.contains(x, y)) << x << "," << y;
        if (x > 10 && y < 10) ++upperRight;
        if (x < 10 && y > 10) ++lowerLeft;
    }
    // Each arm is a third of the area.
    EXPECT_NEAR(upperRight, 1000, 150);
    EXPECT_NEAR(lowerLeft, 1000, 150);
}

TEST(Polygons, PointInPolygon) {
    const PsdLayerList list = readPaths(polygonPath({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}));
    BoundingPolygon polygon;
    ASSERT_TRUE(list.paths[0].toPolygon(polygon));
    struct Case {
        float x, y;
        bool inside;
    } const cases[] = {
        {5, 5, true}, {15, 5, true}, {5, 15, true}, {15, 15, false}, {0, 0, true}, {20, 10, true},
        {-1, 5, false}, {21, 5, false}, {5, 21, false}, {10.5f, 10.5f, false},
    };
    // Points on vertices and edges, such as (0, 0) and (20, 10), count as inside. (10.5, 10.5)
    // lies in the removed corner.
    for (const auto& c : cases) EXPECT_EQ(polygon.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    // A default polygon has no triangles, so it contains no point, not even the origin.
    EXPECT_FALSE(BoundingPolygon{}.contains(0, 0));
}

TEST(Polygons, EmptyPolygonGivesTheOrigin) {
    BoundingPolygon polygon;
    float x = 5, y = 5;
    // With no triangles, randomPoint writes the origin over the 5, 5 starting values.
    polygon.randomPoint(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

} // namespace
