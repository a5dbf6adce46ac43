/*
 * Tests for particle emitters in XImage. Each test writes an art folder holding a particle
 * template group "spark" and an emitter group "fountain", loads it through PsdLayerList and
 * XImageSet, then steps the emitter with update. Checks cover spawn timing and ages, rate limits
 * and error messages, spawn positions for each area shape, polygon shapes from paths, and when a
 * paused emitter dies. Fixed random seeds make the position checks repeatable.
 */
#include "ximage/PsdLayerList.h"
#include "ximage/Verbose.h"
#include "ximage/XImage.h"

#include "content/ArtFolder.h"
#include "engine/platform/Rand.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the temporary folder, the layer list and the loaded set together so references from
// operator[] stay valid for the whole test.
struct Loaded {
    qftest::TempDir dir;
    PsdLayerList list;
    XImageSet set;
    explicit Loaded(const qfcontent::ArtFolder& art) {
        const std::string folder = (dir.path() / "art").string();
        EXPECT_TRUE(art.write(folder));
        list.read(folder);
        // The index is not incremented in the loop header; loadNext advances it past all the
        // layers it consumes.
        for (int i = 0; i < static_cast<int>(list.layers.size());) set.loadNext(folder, list, i, nullptr);
    }
    // The name must belong to a loaded image, since the result of find is dereferenced directly.
    XImage& operator[](const char* name) { return *set.find(name); }
};

// A particle template "spark" and an emitter "fountain" whose emitter layer covers (100,100)-(150,150).
qfcontent::ArtFolder fountain(const std::string& templateKeys, const std::string& emitterKeys, bool templateFirst = true) {
    qfcontent::ArtFolder art(1024, 768);
    const auto spark = [&] {
        art.beginGroup("<xi=spark type=particle " + templateKeys + ">");
        art.addLayer("spark.png", "<x=0>", 0, 0, qfcontent::Image(1, 1));
        art.endGroup();
    };
    // templateFirst = false puts the template after the emitter, an order the loader rejects with
    // an error.
    if (templateFirst) spark();
    art.beginGroup("<xi=fountain>");
    art.addLayer("fountain.png", "<emiter " + emitterKeys + ">", 100, 100, qfcontent::Image(50, 50));
    art.endGroup();
    if (!templateFirst) spark();
    return art;
}

constexpr auto corner = qfcontent::ArtPathPoint::corner;

// A closed polygon through the given corners.
qfcontent::ArtPath closedPath(const std::string& name, std::vector<qfcontent::ArtPathPoint> corners) {
    // A single closed subpath through the given points.
    return {name, {{true, std::move(corners)}}};
}

// Ages of live particles, sorted so that comparisons do not depend on which record each particle
// reused.
std::vector<int64_t> aliveAges(const XImage& emitter) {
    std::vector<int64_t> ages;
    for (const auto& p : emitter.particles)
        if (!p.dead) ages.push_back(p.age);
    std::sort(ages.begin(), ages.end());
    return ages;
}

TEST(Emitter, EmitsOnItsIntervalAndParticlesLiveTheirLifetime) {
    Loaded l(fountain("lifetime=600", "emit=spark speed=4"));
    XImage& e = l["fountain"];
    XImage& spark = l["spark"];
    EXPECT_TRUE(spark.particleTemplate);
    ASSERT_TRUE(e.isEmitter());
    EXPECT_TRUE(e.emitter->hasArea);
    EXPECT_FLOAT_EQ(e.state.x0, 100);

    // speed=4 gives one spawn per 250 ms.
    e.update(1000);
    // Spawned at 250, 500 and 750 ms, aged 750, 500 and 250: the oldest outlived its 600 ms at once,
    // and the next spawn took its record.
    EXPECT_EQ(e.particles.size(), 2u);
    EXPECT_EQ(aliveAges(e), (std::vector<int64_t>{250, 500}));
    for (const auto& p : e.particles) {
        EXPECT_EQ(p.owner, &spark);
        EXPECT_EQ(p.kind, XImageState::Particle);
    }
    // The 700 ms particle is past its 600 ms lifetime. The spawn at 1000 ms reuses a dead record,
    // so the pool stays at 2.
    e.update(200);
    // 500 -> 700 dies, 250 -> 450, a new one at 1000 ms aged 200 takes a dead record.
    EXPECT_EQ(aliveAges(e), (std::vector<int64_t>{200, 450}));
    EXPECT_EQ(e.particles.size(), 2u);

    // Templates are neither updated nor drawn by themselves.
    const int64_t age = spark.state.age;
    // The template's own state does not advance.
    spark.update(1000);
    EXPECT_EQ(spark.state.age, age);
}

TEST(Emitter, RatesThatEmitNothingOrTooMuch) {
    struct Case {
        const char* name;
        std::string templateKeys, emitterKeys;
        bool templateFirst;
        int64_t step;
        std::size_t particles;
        const char* message;
    } const cases[] = {
        {"template after the emitter", "", "emit=spark speed=10", false, 1000, 0,
         "error: nieznana czasteczka emitera, wylaczamy (czasteczka musi byc PO jej emiterze w pliku PSD)\n"},
        {"speed zero", "", "emit=spark speed=0", true, 1000, 0, nullptr},
        {"negative speed", "", "emit=spark speed=-5", true, 1000, 0, nullptr},
        {"no emit key", "", "speed=10", true, 1000, 0, "warning: emiter bez ustawionej czasteczki\n"},
        {"empty emit list", "", "emit=,spark speed=10", true, 1000, 0, "error: emiter nie emituje czasteczek!\n"},
        {"interval below 1 ms is 1 ms: 99 then 100 more", "", "emit=spark speed=5000", true, 100, 199, nullptr},
        {"a huge step fills the pool and stops", "", "emit=spark speed=100000", true, 1000000000, XImage::kMaxParticles, nullptr},
    };
    for (const auto& c : cases) {
        std::string out;
        std::size_t count;
        {
            // Verbose mode is switched on only while output is captured, and switched off before
            // the capture ends.
            setXImageVerbose(true);
            qftest::CaptureStdout capture;
            Loaded l(fountain(c.templateKeys, c.emitterKeys, c.templateFirst));
            XImage& e = l["fountain"];
            e.update(c.step);
            // Two equal steps: for speed 5000 the first 100 ms gives 99 spawns and the second
            // gives 100 more, totalling 199.
            e.update(c.step);
            // This counts records, dead ones included, and that count is capped at kMaxParticles.
            count = e.particles.size();
            out = capture.text();
            setXImageVerbose(false);
        }
        EXPECT_EQ(count, c.particles) << c.name;
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << c.name;
        }
    }
}

TEST(Emitter, ShapesKeepPointsInTheirRegion) {
    struct Case {
        const char* shape;
        bool (*inside)(float u, float v);  // u, v: 0..1 across the 50 x 50 area
    } const cases[] = {
        {"shape=L", [](float u, float v) { return v >= u - 1e-4f; }},
        {"shape=F", [](float u, float v) { return u + v <= 1 + 1e-4f; }},
        {"shape=7", [](float u, float v) { return u >= v - 1e-4f; }},
        {"shape=J", [](float u, float v) { return u + v >= 1 - 1e-4f; }},
        {"shape=o", [](float u, float v) { return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.2501f; }},
        {"shape=#", [](float u, float v) { return u <= 1e-4f || v <= 1e-4f || u >= 1 - 1e-4f || v >= 1 - 1e-4f; }},
        {"shape=X", [](float u, float v) { return u <= 1e-4f || v <= 1e-4f || u >= 1 - 1e-4f || v >= 1 - 1e-4f; }},
        {"", [](float u, float v) { return u >= 0 && v >= 0 && u <= 1 && v <= 1; }},
        {"shape=zigzag", [](float u, float v) { return u >= 0 && v >= 0 && u <= 1 && v <= 1; }},
    };
    // A fixed seed makes spawn positions repeatable.
    Kest3::SRand(3);
    for (const auto& c : cases) {
        Loaded l(fountain("", std::string("emit=spark speed=1000 ") + c.shape));
        XImage& e = l["fountain"];
        e.update(500);
        // speed=1000 spawns every 1 ms, so 500 ms gives 499 particles, each of which must land
        // inside its shape.
        ASSERT_EQ(e.particles.size(), 499u) << c.shape;
        for (const auto& p : e.particles) {
            // Normalises the spawn point over the 50 x 50 emitter area at (100,100), with v
            // growing downward.
            const float u = (p.x0 - 100) / 50, v = (p.y0 - 100) / 50;
            ASSERT_TRUE(u >= -1e-4f && u <= 1.0001f && v >= -1e-4f && v <= 1.0001f) << c.shape << " " << u << "," << v;
            ASSERT_TRUE(c.inside(u, v)) << c.shape << " " << u << "," << v;
        }
    }
}

TEST(Emitter, PathShapeUsesThePolygonAndFallsBackToTheRectangle) {
    Kest3::SRand(5);
    {
        qfcontent::ArtFolder art = fountain("", "emit=spark speed=1000 shape=path,box");
        art.addPath(closedPath("box", {corner(0, 0), corner(10, 0), corner(10, 10), corner(0, 10)}));
        Loaded l(art);
        XImage& e = l["fountain"];
        // A path shape reports shape 7. The 10 x 10 square has area 100, and spawn points use the
        // path's own coordinates, not the emitter's offset.
        EXPECT_EQ(e.emitter->shape, 7);
        EXPECT_EQ(e.emitter->polygon.totalArea, 100);
        e.update(300);
        for (const auto& p : e.particles) {
            ASSERT_GE(p.x0, -1e-3f);
            ASSERT_LE(p.x0, 10.001f);
            ASSERT_GE(p.y0, -1e-3f);
            ASSERT_LE(p.y0, 10.001f);
        }
    }
    {
        // A flat bounding path has no area: the emitter's rectangle is used instead.
        qfcontent::ArtFolder art = fountain("", "emit=spark speed=1000 shape=path,flat");
        art.addPath(closedPath("flat", {corner(0, 0), corner(10, 0), corner(20, 0)}));
        qftest::CaptureStdout quiet;
        Loaded l(art);
        XImage& e = l["fountain"];
        EXPECT_EQ(e.emitter->shape, 7);
        // Collinear points have no area. The polygon stays empty while the shape remains 7, and
        // spawns fall back to 100-150.
        EXPECT_TRUE(e.emitter->polygon.empty());
        e.update(300);
        ASSERT_FALSE(e.particles.empty());
        for (const auto& p : e.particles) {
            ASSERT_GE(p.x0, 100);
            ASSERT_LE(p.x0, 150);
        }
    }
    {
        // A missing path gives the filled rectangle.
        Loaded l(fountain("", "emit=spark speed=1000 shape=path,nothing"));
        // A path name that does not exist turns the shape into 0.
        EXPECT_EQ(l["fountain"].emitter->shape, 0);
    }
}

TEST(Emitter, PausedEmitterLivesWhileItsParticlesDo) {
    Loaded l(fountain("lifetime=500", "emit=spark speed=10"));
    XImage& e = l["fountain"];
    e.update(300);
    ASSERT_EQ(aliveAges(e).size(), 2u);
    // Pausing stops new spawns. The emitter's lifetime of 100 is already used up at this point.
    e.paused = 1;
    e.state.lifetime = 100;
    e.update(100);
    EXPECT_EQ(e.state.dead, 0);   // particles were alive before this step
    EXPECT_EQ(aliveAges(e).size(), 2u);
    // The remaining particles exceed their 500 ms lifetime during this step, but the emitter is
    // only marked dead on the next update.
    e.update(1000);
    EXPECT_TRUE(aliveAges(e).empty());
    EXPECT_EQ(e.state.dead, 0);
    e.update(10);
    EXPECT_EQ(e.state.dead, 1);
}

} // namespace
