/*
 * Tests XImage behaviour end to end. Each test writes an ArtFolder to a temporary directory, reads
 * it back through PsdLayerList and loads every XImage group into an XImageSet. It then steps the
 * images with update, in milliseconds, and checks parameter animation, lifetime, sleep and wake,
 * frame cycling, path following and cloning. Parameter values are read from state.p using the P
 * index constants. Most cases reload a fresh folder for each age, because update changes state
 * that later checks would inherit.
 */
#include "ximage/PsdLayerList.h"
#include "ximage/XImage.h"

#include "content/ArtFolder.h"
#include "engine/platform/Rand.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qfcontent::Image;
constexpr auto corner = qfcontent::ArtPathPoint::corner;

// Loads every XImage of a folder built from `art` into `set`.
struct Loaded {
    qftest::TempDir dir;
    PsdLayerList list;
    XImageSet set;
    explicit Loaded(const qfcontent::ArtFolder& art, Callable* listener = nullptr) {
        const std::string folder = (dir.path() / "art").string();
        EXPECT_TRUE(art.write(folder));
        list.read(folder);
        // The loop never increments i, so loadNext must move i past the layers it uses. Every
        // loaded image gets the same listener.
        for (int i = 0; i < static_cast<int>(list.layers.size());) set.loadNext(folder, list, i, listener);
    }
    // Images are found by the name after xi= in their group, as single("p", ...) makes p.
    XImage& operator[](const char* name) { return *set.find(name); }
};

// One XImage group holding the given parameter layers and an image layer at (0, 0).
qfcontent::ArtFolder single(const std::string& descriptor, const std::vector<std::string>& layers) {
    qfcontent::ArtFolder art(1024, 768);
    art.beginGroup("<xi=" + descriptor + ">");
    // Each parameter layer is a 1x1 picture whose layer name carries the settings. The 4x4 <image>
    // layer is the group's picture.
    for (std::size_t i = 0; i < layers.size(); ++i) art.addLayer("key" + std::to_string(i) + ".png", layers[i], 0, 0, Image(1, 1));
    art.addLayer("image.png", "<image>", 0, 0, Image(4, 4));
    art.endGroup();
    return art;
}

// A straight open path through the given corners.
qfcontent::ArtPath straightPath(const std::string& name, std::vector<qfcontent::ArtPathPoint> corners) {
    // One open subpath (closed false) made of the given corners.
    return {name, {{false, std::move(corners)}}};
}

TEST(Animation, ParameterValuesAtGivenAges) {
    struct Case {
        const char* layer;
        int param;
        std::vector<std::pair<int, float>> agesAndValues;
    } const cases[] = {
        {"<x anim=loop,0,100,1s>", PX, {{0, 0}, {250, 25}, {1500, 50}, {2000, 0}}},
        {"<x anim=stop,0,100,1s>", PX, {{500, 50}, {1000, 100}, {5000, 100}}},
        {"<y anim=pingpong,0,100,1s>", PY, {{250, 50}, {500, 100}, {750, 50}, {1000, 0}}},
        {"<a anim=trapez,0,1s,1,2s,0>", PAlpha, {{500, 0.5f}, {2500, 1}, {3500, 0.5f}, {4000, 0}, {9000, 0}}},
        {"<rot anim=rotate,2s>", PRotation, {{500, 90}, {2500, 90}}},
        {"<alpha anim=fadein,1s>", PAlpha, {{0, 0}, {400, 0.4f}, {1000, 1}}},
        {"<alpha anim=fadeout,1s>", PAlpha, {{250, 0.75f}, {1000, 0}}},
        {"<alpha anim=fadeinout,1s>", PAlpha, {{250, 0.5f}, {500, 1}}},
        {"<alpha anim=fadeinout,1s,stop>", PAlpha, {{500, 0.5f}, {1000, 1}, {1500, 0.5f}, {2000, 0}}},
        {"<r anim=(t*2)>", PR, {{0, 6}, {100, 6}}},
        {"<g anim=loop,0,10,0>", PG, {{500, 0}}},  // a zero duration gives 0
        {"<u anim=loop,0,100,1s>", PU, {{100, 10}}},
        {"<vx anim=stop,0,1000,1s>", PVX, {{500, 500}}},
    };
    // loop 0..100 over 1s is 50 at 1500 ms, halfway through the second cycle. pingpong is 50 again
    // at 750 ms on the way back. trapez rises over 1s, holds for 2s and falls over 1s, so 3500
    // gives 0.5. rotate,2s turns 360 in 2000 ms, so 2500 matches 500 at 90.
    for (const auto& c : cases) {
        for (const auto& [age, value] : c.agesAndValues) {
            Loaded l(single("p", {c.layer}));
            XImage& x = l["p"];
            // t is set before update, so the expression animation (t*2) gives 6 at every age.
            x.setVariable('t', 3);
            x.update(age);
            EXPECT_NEAR(x.state.p[c.param], value, 0.01f) << c.layer << " at " << age;
        }
    }
}

TEST(Animation, LongAgesDoNotOverflowTheFixedPointFraction) {
    // One loop cycle is 1000 ms, so any age must map to a value from 0 up to, but not including,
    // 100.
    Loaded l(single("p", {"<x anim=loop,0,100,1s>"}));
    XImage& x = l["p"];
    x.update(int64_t(3) << 31);  // past the 32-bit range of age * 65536
    EXPECT_GE(x.state.p[PX], 0);
    EXPECT_LT(x.state.p[PX], 100);
}

TEST(Animation, VelocityMovesTheOffset) {
    Loaded l(single("p", {"<vx=100>", "<vy=-50px/s>"}));
    XImage& x = l["p"];
    // Half a second at 100 and -50 per second moves the offset by 50 and -25. The px/s suffix
    // reads the same as a bare number.
    x.update(500);
    EXPECT_FLOAT_EQ(x.state.p[PX], 50);
    EXPECT_FLOAT_EQ(x.state.p[PY], -25);
}

TEST(Animation, RandomInitialValuesAreDrawnAtEveryReset) {
    Kest3::SRand(1);
    Loaded l(single("p", {"<x=rand,10,20>"}));
    XImage& x = l["p"];
    std::vector<float> seen;
    for (int i = 0; i < 20; ++i) {
        // Each restart draws a new value from rand,10,20. The seeded generator keeps the sequence
        // repeatable, and a first value that differs from the last shows a fresh draw.
        x.restart();
        ASSERT_GE(x.state.p[PX], 10);
        ASSERT_LE(x.state.p[PX], 20);
        seen.push_back(x.state.p[PX]);
    }
    EXPECT_NE(seen.front(), seen.back());
}

TEST(Lifecycle, LifetimePausesThenKills) {
    Loaded l(single("p lifetime=1000", {}));
    XImage& x = l["p"];
    // At 999 ms the 1000 ms lifetime is not yet reached. The next 1 ms pauses the image without
    // killing it, and a later 16 ms step marks it dead.
    x.update(999);
    EXPECT_EQ(x.paused, 0);
    x.update(1);
    EXPECT_EQ(x.paused, 1);
    EXPECT_EQ(x.state.dead, 0);
    x.update(16);
    EXPECT_EQ(x.state.dead, 1);
}

TEST(Lifecycle, OnDeathResetRestartsTheLife) {
    Loaded l(single("p lifetime=1000", {"<x anim=stop,0,100,1s>", "<ondeath=reset>"}));
    XImage& x = l["p"];
    // 900 + 200 crosses the 1000 ms lifetime. ondeath=reset brings the age back to 0 and clears
    // the pause, so 500 more ms gives x = 50 from the stop animation.
    x.update(900);
    x.update(200);
    EXPECT_EQ(x.paused, 0);
    EXPECT_EQ(x.state.age, 0);
    x.update(500);
    EXPECT_NEAR(x.state.p[PX], 50, 0.01f);
}

struct Waker : Callable {
    std::vector<std::string> acts;
    void act(XImageState& s, const std::string& action, const std::string& argument) override {
        // Records each action with the age at which it fired, so the test can check the timing of
        // the wake-up.
        acts.push_back(action + "," + argument + "@" + std::to_string(s.age));
    }
    void notify(XImage*, const std::string&, const std::string&) override {}
};

TEST(Lifecycle, SleepThenWakeUpActionThroughTheListener) {
    Waker listener;
    Loaded l(single("p sleep=300", {"<x anim=stop,0,1000,1s>", "<onwakeup=sound,bell>"}), &listener);
    XImage& x = l["p"];
    // During the 300 ms sleep the age stays 0 and nothing fires. The 150 ms step ends the sleep 50
    // ms in, fires onwakeup at age 0, then ages by the remaining 50 ms: x = 1000 * 50 / 1000 = 50.
    x.update(200);
    EXPECT_TRUE(listener.acts.empty());
    EXPECT_EQ(x.state.age, 0);
    x.update(150);  // wakes 50 ms into this step
    EXPECT_EQ(listener.acts, std::vector<std::string>{"sound,bell@0"});
    EXPECT_EQ(x.state.age, 50);
    EXPECT_NEAR(x.state.p[PX], 50, 0.05f);
}

TEST(Lifecycle, StartAgeFastForwards) {
    Loaded l(single("p startlife=500", {"<x anim=stop,0,100,1s>"}));
    XImage& x = l["p"];
    // startlife=500 is applied at load, so before any update the age is 500 and the stop animation
    // already shows 50.
    EXPECT_EQ(x.state.age, 500);
    EXPECT_NEAR(x.state.p[PX], 50, 0.01f);
}

TEST(Frames, ShowFromTheLastListedToTheFirst) {
    struct Case {
        const char* speed;
        std::vector<std::pair<int, int>> agesAndFrames;
    } const cases[] = {
        {"10", {{0, 2}, {100, 1}, {200, 0}, {300, 2}, {1234, 2}, {1150, 0}}},
        {"0", {{0, 0}, {500, 0}}},       // no animation at speed 0
        {"-5", {{0, 0}, {500, 0}}},
        {"5000", {{0, 2}, {1, 1}, {2, 0}, {3, 2}}},  // frames last at least 1 ms
    };
    // Speed 10 gives 100 ms per frame, counting down from index 2, so the index is 2 minus (frame
    // number mod 3). Age 1234 is frame 12, 12 mod 3 = 0, index 2. Age 1150 is frame 11, 11 mod 3 =
    // 2, index 0. At speed 5000 each frame still lasts 1 ms.
    for (const auto& c : cases) {
        qfcontent::ArtFolder art(1024, 768);
        art.beginGroup(std::string("<xi=f speed=") + c.speed + ">");
        for (int i = 0; i < 3; ++i) art.addLayer("f" + std::to_string(i) + ".png", "<frame>", 10, 10, Image(4, 4));
        art.endGroup();
        for (const auto& [age, frame] : c.agesAndFrames) {
            Loaded l(art);
            XImage& x = l["f"];
            x.update(age);
            EXPECT_EQ(x.state.frame, frame) << "speed " << c.speed << " age " << age;
        }
    }
}

TEST(Frames, AVanishingSpeedHoldsTheFrame) {
    qfcontent::ArtFolder art(1024, 768);
    art.beginGroup("<xi=f>");
    for (int i = 0; i < 3; ++i) art.addLayer("f" + std::to_string(i) + ".png", "<frame>", 10, 10, Image(4, 4));
    art.endGroup();
    Loaded l(art);
    XImage& x = l["f"];
    // A speed this small makes each frame last far longer than 100000 ms, so the first frame
    // shown, index 2, is kept.
    x.speed = 1e-30f;
    x.update(100000);
    EXPECT_EQ(x.state.frame, 2);
}

TEST(Paths, FollowingAPathByPositionAndTexture) {
    qfcontent::ArtFolder art(1024, 768);
    // Length 400: at 150 px/s the whole seconds make 2000 ms.
    art.addPath(straightPath("walk", {corner(100, 100), corner(500, 100)}));
    art.addPath(straightPath("slide", {corner(0, 0), corner(0, 100)}));
    art.beginGroup("<xi=mover>");
    art.addLayer("mover_path.png", "<path=walk speed=150>", 0, 0, Image(1, 1));
    art.addLayer("mover.png", "<image>", 10, 20, Image(4, 4));
    art.endGroup();
    art.beginGroup("<xi=abs>");
    art.addLayer("abs.png", "<image>", 10, 20, Image(4, 4));
    art.addLayer("abs_path.png", "<path=walk absolute time=4s onend=stop>", 0, 0, Image(1, 1));
    art.endGroup();
    art.beginGroup("<xi=tex>");
    art.addLayer("tex.png", "<image>", 0, 0, Image(4, 4));
    art.addLayer("tex_path.png", "<path=slide uv>", 0, 0, Image(1, 1));
    art.endGroup();
    art.beginGroup("<xi=lost>");
    art.addLayer("lost_path.png", "<path=nowhere>", 0, 0, Image(1, 1));
    art.endGroup();
    Loaded l(art);

    XImage& mover = l["mover"];
    EXPECT_EQ(mover.pathPosition.duration, 2000);
    struct Case {
        int age;
        float x, y;
    } const moves[] = {{0, 0, 0}, {1000, 200, 0}, {1999, 399.8f, 0}, {5000, 399.8f, 0}};
    // Without absolute, the offset starts at 0 at the path's start. 1000 of 2000 ms covers half of
    // 400, so x = 200. From 1999 ms on it holds near the end at 399.8.
    for (const auto& c : moves) {
        XImage& m = l["mover"];
        m.restart();
        m.update(c.age);
        EXPECT_NEAR(m.state.p[PX], c.x, 0.5f) << c.age;
        EXPECT_NEAR(m.state.p[PY], c.y, 0.5f) << c.age;
    }
    XImage& a = l["abs"];
    EXPECT_EQ(a.pathPosition.duration, 4000);
    // time=4s sets the duration directly. At 2000 ms the point is halfway, at document (300, 100),
    // and absolute subtracts the image's base (10, 20).
    a.update(2000);
    // Document coordinates minus the base position.
    EXPECT_NEAR(a.state.p[PX], 300 - 10, 0.5f);
    EXPECT_NEAR(a.state.p[PY], 100 - 20, 0.5f);

    XImage& t = l["tex"];
    EXPECT_EQ(t.pathTexture.duration, 1000);  // 100 px/s without speed or time
    t.update(500);
    // The uv flag sends the path to the texture offsets PU and PV, not the position. Half of the
    // 100 px slide path shows as PV = -50.
    EXPECT_NEAR(t.state.p[PU], 0, 0.5f);
    EXPECT_NEAR(t.state.p[PV], -50, 0.5f);

    // A path name that matches nothing leaves the follower with found false.
    EXPECT_FALSE(l["lost"].pathPosition.found);
}

TEST(Paths, ZeroDurationHoldsTheEndPoint) {
    qfcontent::ArtFolder art(1024, 768);
    art.addPath(straightPath("p", {corner(0, 0), corner(100, 0)}));
    art.beginGroup("<xi=z>");
    art.addLayer("z_path.png", "<path=p time=0>", 0, 0, Image(1, 1));
    art.addLayer("z.png", "<image>", 0, 0, Image(1, 1));
    art.endGroup();
    Loaded l(art);
    XImage& z = l["z"];
    EXPECT_EQ(z.pathPosition.duration, 0);
    // With duration 0 any update jumps straight to the end of the 100 px path.
    z.update(10);
    EXPECT_NEAR(z.state.p[PX], 100, 0.01f);
}

TEST(Clones, ShareSettingsButLiveTheirOwnLives) {
    Loaded l(single("p", {"<x anim=stop,0,100,1s>"}));
    XImage& source = l["p"];
    source.update(500);
    // The clone sits at (300, 400), shares the source's image and starts its own life at age 0. So
    // x reads 0 there and 25 after 250 ms, while the source stays at 50.
    std::unique_ptr<XImage> clone = source.clone(300, 400);
    EXPECT_EQ(clone->source, &source);
    EXPECT_EQ(clone->image, source.image);
    EXPECT_FLOAT_EQ(clone->state.x0, 300);
    EXPECT_FLOAT_EQ(clone->state.y0, 400);
    EXPECT_NEAR(clone->state.p[PX], 0, 0.01f);
    clone->update(250);
    EXPECT_NEAR(clone->state.p[PX], 25, 0.01f);
    EXPECT_NEAR(source.state.p[PX], 50, 0.01f);
    // Asking for x = -50000 leaves the clone's x0 equal to the source's.
    std::unique_ptr<XImage> stay = source.clone(-50000, 0);
    EXPECT_FLOAT_EQ(stay->state.x0, source.state.x0);
    // adopt moves the clone into the set, which then holds two images and is recorded as the
    // clone's owner.
    XImage* adopted = l.set.adopt(std::move(clone));
    EXPECT_EQ(l.set.size(), 2u);
    EXPECT_EQ(adopted->owner, &l.set);

    XImage& p = l["p"];
    // A lowercase letter sets its own slot ('q' - 'a' = 16). After setVariable('A', 9), slot 26
    // still holds 3.1415927.
    p.setVariable('q', 4);
    p.setVariable('A', 9);
    EXPECT_FLOAT_EQ(p.variables['q' - 'a'], 4);
    EXPECT_FLOAT_EQ(p.variables[26], 3.1415927f);
}

} // namespace
