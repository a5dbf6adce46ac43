// Loading a scene: screens, objects by the layer vocabulary, sounds, the to-find list and the
// inventory, the load progress and the console lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "game/Loading.h"
#include "game/scene/Adventure.h"
#include "game/sound/SoundManager.h"
#include "support/CaptureStdout.h"

using namespace qfcontent;
using namespace scenetest;
using RUV::ObjectKind;
namespace F = RUV::ObjectFlag;

namespace {

constexpr Argb kRed = argb(255, 200, 40, 40), kBlue = argb(255, 40, 40, 200), kGrey = argb(255, 90, 90, 90);

// The blank screen, recording every percentage the scene reports.
class RecordingLoading : public RUV::Loading::Blank {
public:
    bool progress(int percent) override {
        seen.push_back(percent);
        return Blank::progress(percent);
    }
    std::vector<int> seen;
};

TEST(AdventureLoad, BuildsScreensObjectsListsAndItems) {
    ArtFolder a(1400, 900);
    // The first screen has a 1400×900 canvas, a shell with its found and shadow layers, two screen
    // markers, a clicked layer and a link to the second screen. It also has one inv layer, one
    // untagged layer and a to-find layer added with an extra false argument.
    a.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1300, 900, kGrey));
    a.addLayer("shell.png", "<tofind=shell play=door>", 100, 100, solid(40, 40, kRed));
    a.addLayer("shell_found.png", "<found for=shell>", 1500, 100, solid(600, 40, kRed));
    a.addLayer("shell_shadow.png", "<shadow for=shell>", 100, 150, solid(40, 40, kGrey));
    // Two screen markers; the view comes from the second one (300,60), so the later marker
    // decides.
    a.addLayer("m1.png", "<screen>", 200, 50, solid(1, 1, 0));
    a.addLayer("m2.png", "<screen>", 300, 60, solid(1, 1, 0));
    a.addLayer("chest_open.png", "<clicked=chest>", 900, 500, solid(500, 150, kBlue));
    a.addLayer("door.png", "<link=door target=data/load_a/second>", 600, 100, solid(80, 160, kBlue));
    a.addLayer("key.png", "<inv id=key>", 0, 0, solid(30, 30, kRed));
    a.addLayer("sky.png", "sky", 0, 0, solid(10, 10, kBlue));
    a.addLayer("ghost.png", "<tofind=ghost>", 10, 10, solid(10, 10, kBlue), false);
    writeFolder(a, "data/load_a/first");
    ArtFolder b(1024, 768);
    b.addLayer("coin.png", "<tofind=coin>", 500, 300, solid(30, 30, kRed));
    writeFolder(b, "data/load_a/second");

    RUV::Adventure scene;
    SceneDriver driver(scene);
    std::string text;
    {
        qftest::CaptureStdout out;
        // The step line lists both folders, once without and once with the data/ prefix, and both
        // resolve to screens.
        driver.start("<RunAdventure=load_a/first,data/load_a/second>");
        text = out.text();
    }

    ASSERT_EQ(scene.screenCount(), 2);
    const RUV::SceneScreen& first = *scene.screen(0);
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(first.folder, "data/load_a/first");
    EXPECT_EQ(first.viewX, 300);
    EXPECT_EQ(first.viewY, 60);
    // The clicked layer's right edge is 900 + 500 = 1400. The found layer would reach 1500 + 600 =
    // 2100, yet the width stays 1400.
    EXPECT_EQ(first.contentWidth, 1400) << "clicked widens, found does not";
    EXPECT_EQ(first.contentHeight, 900);
    EXPECT_EQ(scene.screen(1)->folder, "data/load_a/second");

    const struct {
        ObjectKind kind;
        const char* name;
        bool loaded;
    } want[] = {{ObjectKind::Object, "bg", true},   {ObjectKind::ToFind, "shell", true},
                {ObjectKind::Found, "shell", true}, {ObjectKind::Shadow, "shell", true},
                {ObjectKind::Clicked, "chest", true}, {ObjectKind::Link, "door", true},
                {ObjectKind::ToFind, "coin", false}};
    ASSERT_EQ(scene.objects().size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const RUV::SceneObject& o = *scene.objects()[i];
        SCOPED_TRACE(want[i].name);
        EXPECT_TRUE(o.isKind(want[i].kind));
        EXPECT_EQ(o.name, want[i].name);
        EXPECT_EQ(o.has(F::Loaded), want[i].loaded);
        EXPECT_EQ(o.data.screenIndex, i < 6 ? 0 : 1);
    }
    // Index 3 is the shell's shadow. It is visible because its shell is still to be found.
    EXPECT_TRUE(scene.objects()[3]->has(F::Visible)) << "a visible to-find object shows its shadow";
    // Two remain, the shell and the second screen's coin. The ghost layer is not counted.
    EXPECT_EQ(scene.sceneInterface().toFind().remaining(), 2);
    ASSERT_EQ(scene.sceneInterface().inventory().entries().size(), 1u);
    EXPECT_EQ(scene.sceneInterface().inventory().entries()[0].element->name, "key");

    // Console lines from loading: the path before and after the screen count is known, two sound
    // registrations for the shell's play=door, and the interface load time.
    EXPECT_NE(text.find("____psdPath before totalscreens etc: load_a/first\n"), std::string::npos);
    EXPECT_NE(text.find("____psdPath changed with totalscreens etc: load_a/first\n"), std::string::npos);
    EXPECT_NE(text.find("registering sound1:door\n"), std::string::npos);
    EXPECT_NE(text.find("registering sound2:door\n"), std::string::npos);
    EXPECT_NE(text.find("\n Interface load took: "), std::string::npos);

    {
        qftest::CaptureStdout end;
        // Destroying prints the first screen's group and leaves no objects behind.
        scene.destroy();
        text = end.text();
    }
    EXPECT_NE(text.find("[DESTROY] destroying group: data/load_a/first\n"), std::string::npos);
    EXPECT_TRUE(scene.objects().empty());
}

TEST(AdventureLoad, ProgressSharesTheBarBetweenScreens) {
    for (const char* name : {"p1", "p2", "p3"}) {
        ArtFolder f(1024, 768);
        // Three folders of five small objects each.
        for (int j = 0; j < 5; ++j)
            f.addLayer("o" + std::to_string(j) + ".png", "<object=o" + std::to_string(j) + ">", 10 * j, 0,
                       solid(8, 8, kRed));
        writeFolder(f, std::string("data/progress/") + name);
    }
    RecordingLoading loading;
    RUV::Adventure scene;
    ParamList stepLine = line("<RunAdventure=progress/p1,progress/p2,progress/p3>");
    RUV::IGameItem::StartArgs args;
    args.main = "progress/p1";
    args.interface = "ui";
    args.line = &stepLine;
    // Passing our own loading screen makes the scene report its progress to it.
    args.ownLoading = &loading;
    qftest::CaptureStdout quiet;
    scene.start(args);
    // At least fifteen reports are needed for the tail slice below to be valid.
    ASSERT_GE(loading.seen.size(), 15u);
    const std::vector<int> tail(loading.seen.end() - 15, loading.seen.end());
    // The last fifteen reports are five per screen, each screen starting again at 0. The first
    // screen rises by 12 per step and the other two by 4.
    EXPECT_EQ(tail, (std::vector<int>{0, 12, 24, 36, 48, 0, 4, 8, 12, 16, 0, 4, 8, 12, 16}));
    scene.destroy();
}

TEST(AdventureLoad, AnimationLayersAreConsumedAndTheNextLayerIsKept) {
    ArtFolder f(1024, 768);
    // The group tagged xi=gull holds an image layer and a layer with vx=10. Together they become
    // one Animation object.
    f.beginGroup("<xi=gull>");
    f.addLayer("gull.png", "<image>", 100, 100, solid(20, 10, kGrey));
    f.addLayer("gull_move.png", "<vx=10>", 0, 0, solid(1, 1, 0));
    f.endGroup();
    f.addLayer("rock.png", "<object=rock>", 300, 300, solid(20, 20, kGrey));
    writeFolder(f, "data/anim/one");
    RUV::Adventure scene;
    SceneDriver driver(scene);
    qftest::CaptureStdout quiet;
    driver.start("<RunAdventure=anim/one>");
    ASSERT_EQ(scene.objects().size(), 2u);
    EXPECT_TRUE(scene.objects()[0]->isKind(ObjectKind::Animation));
    EXPECT_EQ(scene.objects()[0]->name, "gull");
    EXPECT_NE(scene.objects()[0]->animation(), nullptr);
    EXPECT_TRUE(scene.objects()[0]->has(F::AnimRunning));
    // The rock layer right after the group must still load as the second object.
    EXPECT_EQ(scene.objects()[1]->name, "rock") << "the layer after an animation is not skipped";
    scene.destroy();
}

} // namespace
