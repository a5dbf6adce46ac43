/*
 * Checks how XImageSet::loadNext turns a layer list into XImages. Each call consumes one group or
 * one layer, reads keys written in angle brackets in layer names, places the picture from its
 * picture layers, maps blend mode names to engine codes and reports to a listener. Some cases
 * write an art folder and read it back; others parse a layer list directly or start from an empty
 * one. Verbose output and errors are read from captured standard output.
 */
#include "ximage/PsdLayerList.h"
#include "ximage/Verbose.h"
#include "ximage/XImage.h"

#include "content/ArtFolder.h"
#include "support/TempDir.h"
#include "support/CaptureStdout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using qfcontent::Image;

// Writes the folder as "art" below `dir` and returns its path.
std::string writeArt(const qfcontent::ArtFolder& art, const qftest::TempDir& dir) {
    const std::filesystem::path folder = dir.path() / "art";
    // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
    // void.
    EXPECT_TRUE(art.write(folder));
    return folder.string();
}

// Parameter layers named by their keys, each with a 1 x 1 picture of its own as every exported layer has.
void addKeyLayers(qfcontent::ArtFolder& art, std::initializer_list<const char*> keys) {
    // The counter gives each layer a distinct file name: key0.png, key1.png and so on.
    int n = 0;
    for (const char* key : keys) art.addLayer("key" + std::to_string(n++) + ".png", key, 0, 0, Image(1, 1));
}

struct Recorder : Callable {
    std::vector<std::string> notes;
    std::vector<std::string> actions;
    void act(XImageState&, const std::string& action, const std::string& argument) override {
        actions.push_back(action + "|" + argument);
    }
    void notify(XImage* image, const std::string& event, const std::string& detail) override {
        notes.push_back((image ? image->name : std::string("<none>")) + "|" + event + "|" + detail);
    }
};

// Seven layers: a loose background, three in the fire group, two in the smoke group and one
// single-layer picture. Groups themselves are not layers in the list.
TEST(XImageLoading, WalksALayerListGroupByGroup) {
    qftest::TempDir dir;
    qfcontent::ArtFolder art(1024, 768);
    art.addLayer("bg.png", "background", 0, 0, Image(16, 16));
    art.beginGroup("<xi=fire speed=5fps>");
    art.addLayer("plain.png", "just a plain layer", 0, 0, Image(1, 1));
    art.addLayer("x.png", "<x=10>", 0, 0, Image(1, 1));
    art.addLayer("flame.png", "<image>", 100, 200, Image(16, 16), true, "BlendMode.SCREEN");
    art.endGroup();
    art.beginGroup("<xi=smoke>");
    art.addLayer("s1.png", "<frame>", 50, 60, Image(8, 8));
    art.addLayer("s2.png", "<frame>", 55, 70, Image(8, 8), true, "BlendMode.MULTIPLY");
    art.endGroup();
    art.addLayer("solo.png", "<xi=solo speed=12>", 7, 9, Image(4, 4), false, "BlendMode.DARKEN");
    const std::string folder = writeArt(art, dir);

    PsdLayerList list;
    list.read(folder);
    ASSERT_EQ(list.layers.size(), 7u);
    XImageSet set;
    Recorder listener;
    int index = 0;

    // A layer outside any xi group gives no picture, yet the index still moves past it.
    EXPECT_EQ(set.loadNext(folder, list, index, &listener), nullptr);
    EXPECT_EQ(index, 1);

    XImage* fire = set.loadNext(folder, list, index, &listener);
    ASSERT_NE(fire, nullptr);
    // Fire took layers 1 to 3.
    EXPECT_EQ(index, 4);  // the first layer of the next group
    EXPECT_EQ(fire->name, "fire");
    EXPECT_FLOAT_EQ(fire->speed, 5);
    // SCREEN maps to code 7, as in the blend mapping test.
    EXPECT_EQ(fire->blend, 7);
    EXPECT_FLOAT_EQ(fire->state.x0, 100);
    EXPECT_FLOAT_EQ(fire->state.y0, 200);
    // The key layer `<x=10>` set the parameter, and the plain layer beside it was passed over.
    EXPECT_FLOAT_EQ(fire->state.p[PX], 10);
    EXPECT_TRUE(fire->image != nullptr);
    EXPECT_EQ(fire->owner, &set);
    EXPECT_EQ(fire->loaded, 1);

    XImage* smoke = set.loadNext(folder, list, index, &listener);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(index, 6);
    ASSERT_EQ(smoke->frames.size(), 2u);
    // The first frame places the picture; the others are offsets from it.
    EXPECT_FLOAT_EQ(smoke->state.x0, 50);
    EXPECT_FLOAT_EQ(smoke->state.y0, 60);
    EXPECT_FLOAT_EQ(smoke->frames[0].dx, 0);
    EXPECT_FLOAT_EQ(smoke->frames[1].dx, 5);
    EXPECT_FLOAT_EQ(smoke->frames[1].dy, 10);
    // MULTIPLY maps to code 3.
    EXPECT_EQ(smoke->frames[1].blend, 3);

    XImage* solo = set.loadNext(folder, list, index, &listener);
    ASSERT_NE(solo, nullptr);
    // A single layer carrying the xi key is a whole picture by itself, so the index moves by one.
    EXPECT_EQ(index, 7);
    EXPECT_EQ(solo->name, "solo");
    EXPECT_FLOAT_EQ(solo->speed, 12);
    EXPECT_FLOAT_EQ(solo->state.p[PAlpha], 0);  // hidden in the document
    EXPECT_FLOAT_EQ(solo->state.x0, 7);
    EXPECT_EQ(solo->blend, 3);

    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.find("smoke"), smoke);
    EXPECT_EQ(set.find("nothing"), nullptr);

    // The expected solo note has an empty name field, although solo->name reads "solo" once
    // loading returns.
    const std::vector<std::string> want = {
        "fire|loaded xi image|" + folder + "/flame.png",
        "smoke|loaded xi frame|" + folder + "/s1.png",
        "smoke|loaded xi frame|" + folder + "/s2.png",
        "|loaded single xi image|" + folder + "/solo.png",
    };
    EXPECT_EQ(listener.notes, want);

    set.clear();
    EXPECT_EQ(set.size(), 0u);
}

// Each failing call prints an error naming the layer it started at and moves the index on: 0 goes
// to 1 and 5 to 6, while a negative start lands on 0.
TEST(XImageLoading, ErrorsAlwaysAdvanceTheIndex) {
    PsdLayerList empty;
    XImageSet set;
    Recorder listener;
    struct Case {
        int start, want;
    } const cases[] = {{0, 1}, {5, 6}, {-3, 0}};
    for (const auto& c : cases) {
        std::string out;
        int index = c.start;
        {
            qftest::CaptureStdout capture;
            EXPECT_EQ(set.loadNext("x", empty, index, &listener), nullptr);
            out = capture.text();
        }
        EXPECT_EQ(index, c.want);
        EXPECT_NE(out.find("error: blad przy ladowaniu XImage'a w warstwie " + std::to_string(c.start)), std::string::npos);
    }
    EXPECT_EQ(listener.notes.back(), "<none>|error|loading ximage");

    // Walking a list to its end always terminates.
    PsdLayerList list;
    // Parses a list text directly: one single-layer xi picture, then one plain layer.
    list.parseLayers("1 1 1\nlayer `a` `<xi=a>` 0 0 1 1 0 0 0 BlendMode.NORMAL 1\nlayer `b` `plain` 0 0 1 1 0 0 0 BlendMode.NORMAL 1\n");
    int steps = 0;
    // The step cap turns a call that failed to advance into a wrong count instead of a hang; two
    // steps means each call consumed one layer.
    for (int index = 0; index < static_cast<int>(list.layers.size()) && steps < 10; ++steps) set.loadNext("x", list, index, nullptr);
    EXPECT_EQ(steps, 2);
}

// Lighten-like modes map to 7 and darken-like modes to 3. Anything else, the empty name included,
// falls back to 1.
TEST(XImageLoading, BlendNamesMapToEngineNumbers) {
    struct Case {
        const char* name;
        int code;
    } const cases[] = {
        {"BlendMode.NORMAL", 1}, {"BlendMode.LIGHTEN", 7}, {"BlendMode.LINEARDODGE", 7}, {"BlendMode.SCREEN", 7},
        {"BlendMode.MULTIPLY", 3}, {"BlendMode.DARKEN", 3}, {"BlendMode.OVERLAY", 1}, {"", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(blendCodeFor(c.name), c.code) << c.name;

    // The verbose switch is shared state, so it is turned off right after the call to keep other
    // tests quiet.
    setXImageVerbose(true);
    std::string out;
    {
        qftest::CaptureStdout capture;
        blendCodeFor("BlendMode.OVERLAY");
        out = capture.text();
    }
    setXImageVerbose(false);
    EXPECT_EQ(out, "warning: nieobslugiwany blendmode \"BlendMode.OVERLAY\"; spadamy do NORMAL\n");
}

TEST(XImageLoading, KeysOfParameterLayers) {
    qftest::TempDir dir;
    qfcontent::ArtFolder art(1024, 768);
    // `2s` becomes 2000 ms, and `paused` with no value counts as set.
    art.beginGroup("<xi=thing lifetime=2s sleep=100 startlife=50 width=30 height=40 paused>");
    // Colour values are kept as written, 300 included. `visible=50%` becomes an alpha of 0.5.
    // `onwakeup` splits at its first comma into action and argument. The unknown key produces no
    // note.
    addKeyLayers(art, {"<color=10,20.5,300>", "<y=5 abs>", "<rot=45>", "<visible=50%>", "<ondeath=reset>",
                       "<onwakeup=play,snd,loud>", "<mystery=1>"});
    art.addLayer("thing.png", "<image>", 3, 4, Image(1, 1));
    art.endGroup();
    const std::string folder = writeArt(art, dir);
    PsdLayerList list;
    list.read(folder);
    XImageSet set;
    Recorder listener;
    int index = 0;
    XImage* x = set.loadNext(folder, list, index, &listener);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->lifetime.constant, 2000);
    EXPECT_EQ(x->sleep.constant, 100);
    EXPECT_EQ(x->startAge.constant, 50);
    EXPECT_EQ(x->width, 30);
    EXPECT_EQ(x->height, 40);
    EXPECT_EQ(x->paused, 1);
    EXPECT_FLOAT_EQ(x->state.p[PR], 10);
    EXPECT_FLOAT_EQ(x->state.p[PG], 20.5f);
    EXPECT_FLOAT_EQ(x->state.p[PB], 300);
    EXPECT_FLOAT_EQ(x->state.p[PY], 5);
    // The `abs` key set only the y parameter; the origin still comes from the picture layer at
    // 3,4.
    EXPECT_FLOAT_EQ(x->state.y0, 4);  // the image layer placed it after `abs`
    EXPECT_FLOAT_EQ(x->state.p[PRotation], 45);
    EXPECT_FLOAT_EQ(x->state.p[PAlpha], 0.5f);
    EXPECT_EQ(x->onDeathReset, 1);
    EXPECT_EQ(x->wakeUpAction, "play");
    EXPECT_EQ(x->wakeUpArgument, "snd,loud");
    // Notes follow layer order: both event keys first, then the picture layer.
    const std::vector<std::string> want = {
        "thing|ondeath event is|reset",
        "thing|onwakeup event is|play,snd,loud",
        "thing|loaded xi image|" + folder + "/thing.png",
    };
    EXPECT_EQ(listener.notes, want);
}

// A random start value stays within its bounds whatever their size or sign.
TEST(XImageLoading, RandomStartValuesStayWithinTinyHugeAndNegativeBounds) {
    struct Case {
        const char* lo;
        const char* hi;
        float min, max;
    };
    // Each case sets x from `rand,lo,hi`: a range of tiny, symmetric, huge or all-negative bounds.
    const Case cases[] = {
        {"0.00001", "1", 0.00001f, 1.0f},
        {"-0.0000002", "0.0000002", -0.0000002f, 0.0000002f},
        {"100000000000", "300000000000", 1e11f, 3e11f},
        {"-5", "-2", -5.0f, -2.0f},
        {"-0.00001", "-0.000001", -0.00001f, -0.000001f},
    };
    for (const Case& c : cases) {
        qftest::TempDir dir;
        qfcontent::ArtFolder art(1024, 768);
        art.beginGroup("<xi=r>");
        art.addLayer("x.png", std::string("<x=rand,") + c.lo + "," + c.hi + ">", 0, 0, Image(1, 1));
        art.addLayer("r.png", "<image>", 0, 0, Image(1, 1));
        art.endGroup();
        const std::string folder = writeArt(art, dir);
        PsdLayerList list;
        list.read(folder);
        XImageSet set;
        int index = 0;
        // Loading starts again from index 0 each round, so the same group draws 20 fresh random
        // values.
        for (int round = 0; round < 20; ++round) {
            index = 0;
            XImage* x = set.loadNext(folder, list, index, nullptr);
            ASSERT_NE(x, nullptr) << c.lo;
            const float v = x->state.p[PX];
            // The bounds are widened outward by 0.01% to allow for float rounding. A negative
            // bound is multiplied by 1.0001 and a positive one by 0.9999, so -5 becomes -5.0005
            // and 0.00001 becomes 0.0000099990.
            EXPECT_GE(v, c.min * (c.min < 0 ? 1.0001f : 0.9999f)) << c.lo << ".." << c.hi;
            EXPECT_LE(v, c.max * (c.max < 0 ? 0.9999f : 1.0001f)) << c.lo << ".." << c.hi;
        }
    }
}

TEST(XImageLoading, VerboseWarningsForBadParameters) {
    qftest::TempDir dir;
    qfcontent::ArtFolder art(1024, 768);
    art.beginGroup("<xi=w>");
    // Each layer breaks a different rule: two colour arguments, a bare pair where a random range
    // may be meant, an unknown animation, an unknown key and an unknown qualifier. The group has
    // no picture layer.
    addKeyLayers(art, {"<color=1,2>", "<x=1,2>", "<y anim=wobble>", "<mystery>", "<x=5zz>"});
    art.endGroup();
    const std::string folder = writeArt(art, dir);
    PsdLayerList list;
    list.read(folder);
    XImageSet set;
    int index = 0;
    std::string out;
    setXImageVerbose(true);
    {
        qftest::CaptureStdout capture;
        set.loadNext(folder, list, index, nullptr);
        out = capture.text();
    }
    setXImageVerbose(false);
    for (const char* line : {
             "Grupa: `<xi=w>`\n",
             "\tWarstwa: `<color=1,2>`\n",
             "warning: parametr `color` potrzebuje trzech argumentów (color=r,g,b)!\n",
             "warning: mozliwe ze gdzies masz x,y zamiast rand,x,y\n",
             "warning: nieznany typ animacji \"wobble\"; animacja nie ustawiona\n",
             "warning: nieznany typ parametru \"mystery\"\n",
             "warning: nieznany kwalifikator \"zz\" przy \"5zz\"\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line;
    // Without the switch nothing is printed.
    index = 0;
    // The capture stays open to the end of the test; its text is read while the load output is
    // still redirected.
    qftest::CaptureStdout quiet;
    set.loadNext(folder, list, index, nullptr);
    EXPECT_EQ(quiet.text(), "");
}

} // namespace
