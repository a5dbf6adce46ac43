// Damaged scene data: console lines, no crash, no hang, and the scene stays finishable where the data
// allows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/scene/Adventure.h"
#include "support/CaptureStdout.h"

using namespace qfcontent;
using namespace scenetest;
using RUV::SceneState;
namespace F = RUV::ObjectFlag;

namespace {

constexpr Argb kRed = argb(255, 200, 40, 40), kGrey = argb(255, 90, 90, 90);

// Every test here gets a fresh scene and a driver. Each case is checked by whether the scene
// reaches its end and by what it printed to the console.
class AdventureBadInput : public ::testing::Test {
protected:
    // Destroys the scene with its console output swallowed. Loop tests already destroy after each
    // case, so this call can also run on a scene that is already destroyed.
    void TearDown() override {
        qftest::CaptureStdout quiet;
        scene.destroy();
    }
    // Returns everything the scene printed while starting from the step line, so a test can search
    // it for one console line. The capture ends when `out` goes out of scope, after its text has
    // been read.
    std::string startCapturing(const std::string& stepLine) {
        qftest::CaptureStdout out;
        driver.start(stepLine);
        return out.text();
    }
    // Clicks every to-find object still listed, at its centre, and runs frames until the scene ends.
    bool findEverythingAndFinish() {
        // Skips layers that are not to-find objects and to-find objects already found (no longer
        // Active). The click converts content coordinates to screen coordinates by subtracting the
        // current screen's view offset. Example: a 60-wide object at x=180 with viewX 0 is clicked
        // at x=210.
        for (const auto& o : scene.objects()) {
            if (!o->isKind(RUV::ObjectKind::ToFind) || !o->has(F::Active)) continue;
            driver.click(o->x() + o->width() / 2 - scene.screen(scene.currentScreen())->viewX,
                         o->y() + o->height() / 2 - scene.screen(scene.currentScreen())->viewY);
        }
        // The result is whether the driver's frame loop saw the scene finish, so a false value
        // means the remaining objects could not end the scene.
        return driver.runUntil([&] { return scene.isFinished(); });
    }

    // Declared before driver: members are built in declaration order, and driver is built over
    // scene.
    RUV::Adventure scene;
    SceneDriver driver{scene};
};

// Three step lines name no usable folder: a bare tag, an empty value followed by another key, and
// a different tag. Each must print the skip line, finish at once without asking to leave, and
// survive one more frame. The scene is destroyed per case so the next start begins empty.
TEST_F(AdventureBadInput, AStepWithoutAFolderEndsAtOnce) {
    for (const char* stepLine : {"<RunAdventure>", "<RunAdventure= Lang=x>", "<Help=a>"}) {
        SCOPED_TRACE(stepLine);
        const std::string text = startCapturing(stepLine);
        EXPECT_NE(text.find("RunAdventure: the step names no screen folder; the scene is skipped\n"), std::string::npos);
        EXPECT_TRUE(scene.isFinished());
        EXPECT_FALSE(scene.leaveRequested());
        driver.frame();
        qftest::CaptureStdout quiet;
        scene.destroy();
    }
}

// Every key here lacks its value, such as a link without a target or actions without a name.
// Clicks at x 50, 130 and 290, y 130, land inside layers a (20..79), b (100..159) and e
// (260..319). The scene must stay on screen 0 and still end once the coin c is found.
TEST_F(AdventureBadInput, KeysWithoutValuesDoNothingHarmful) {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    f.addLayer("a.png", "<object show hide lock unlock present get centre_on click collect addrands>", 20, 100,
               solid(60, 60, kRed));
    f.addLayer("b.png", "<link>", 100, 100, solid(60, 60, kRed));
    f.addLayer("c.png", "<tofind>", 180, 100, solid(60, 60, kRed));
    f.addLayer("d.png", "<actions start=interval time>", 0, 0, solid(1, 1, 0));
    f.addLayer("e.png", "<object=e play stop xreset xpause xunpause ho dialog>", 260, 100, solid(60, 60, kRed));
    f.addLayer("end.png", "<actions=end start=all_collected endscene>", 0, 0, solid(1, 1, 0));
    writeFolder(f, "data/bad/values");
    startCapturing("<RunAdventure=bad/values>");
    for (int x : {50, 130, 290}) {
        // The pointer is moved first because a link shows only under the pointer, so a bare click
        // would miss the empty link.
        driver.moveTo(x, 130);
        driver.click(x, 130);
    }
    driver.playUntilSettled(5);
    EXPECT_EQ(scene.currentScreen(), 0);
    EXPECT_TRUE(findEverythingAndFinish());
}

// Actions that unlock each other re-arm one another for ever; the chain stops at its bound with one
// console line, and the scene plays on to its end.
TEST_F(AdventureBadInput, ActionsThatTriggerEachOtherStopAtTheBoundAndTheScenePlaysOn) {
    struct Case {
        const char* name;
        std::vector<std::string> layers;
        bool byClick;  // the chain starts with a click on the first layer, else as the scene loads
    };
    // "self" is one action that starts at load and unlocks itself. In "pair", a click on the lever
    // unlocks ping, and ping and pong, both locked, unlock each other.
    const Case cases[] = {
        {"self", {"<actions=again start=now unlock=again>"}, false},
        {"pair", {"<object=lever unlock=ping>", "<actions=ping locked start=now unlock=pong>",
                  "<actions=pong locked start=now unlock=ping>"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtFolder f(1024, 768);
        f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
        for (std::size_t i = 0; i < c.layers.size(); ++i)
            f.addLayer("l" + std::to_string(i) + ".png", c.layers[i], 20, 100, solid(60, 60, kRed));
        f.addLayer("coin.png", "<tofind=coin>", 380, 100, solid(60, 60, kRed));
        f.addLayer("end.png", "<actions=end start=all_collected endscene>", 0, 0, solid(1, 1, 0));
        writeFolder(f, std::string("data/bad/loop_") + c.name);
        std::string text = startCapturing(std::string("<RunAdventure=bad/loop_") + c.name + ">");
        // In a click-started chain, loading alone must not report a loop, and only the output of
        // the click is kept for the checks below.
        if (c.byClick) {
            ASSERT_EQ(text.find("call each other in a loop"), std::string::npos);
            qftest::CaptureStdout out;
            driver.click(50, 130);
            text = out.text();
        }
        const std::string stopped = " call each other in a loop; stopped\n";
        const std::size_t at = text.find(stopped);
        ASSERT_NE(at, std::string::npos) << text;
        // The search restarts one character after the first match, so any second copy of the line
        // fails the case.
        EXPECT_EQ(text.find(stopped, at + 1), std::string::npos) << "one line for the whole chain";
        if (!c.byClick) {
            // For the self chain, the line names the action that started the loop.
            EXPECT_NE(text.find("RunAdventure: actions of \"again\"" + stopped), std::string::npos);
        }
        // After the bound stops the chain, the scene must still be playing and still end when
        // everything is found.
        EXPECT_EQ(scene.state(), SceneState::Play);
        EXPECT_TRUE(findEverythingAndFinish());
        qftest::CaptureStdout quiet;
        scene.destroy();
    }
}

TEST_F(AdventureBadInput, ALinkToAMissingScreenStaysAndSaysSo) {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    f.addLayer("door.png", "<link=door target=data/bad/nowhere>", 600, 100, solid(80, 160, kRed));
    writeFolder(f, "data/bad/links");
    startCapturing("<RunAdventure=bad/links>");
    driver.moveTo(640, 180);
    std::string text;
    {
        qftest::CaptureStdout out;
        driver.click(640, 180);
        text = out.text();
    }
    // The target folder was never written and is not in the step line's screen list, so the link
    // is refused.
    EXPECT_NE(text.find("RunAdventure: link \"door\" leads to \"data/bad/nowhere\", which is no screen of this scene\n"),
              std::string::npos);
    EXPECT_EQ(scene.state(), SceneState::Play);
    // objects()[1] is the door, since objects follow layer order with bg first. It stays Loaded,
    // meaning the screen was not unloaded for the failed change.
    EXPECT_TRUE(scene.objects()[1]->has(F::Loaded));
}

TEST_F(AdventureBadInput, AnItemThatNoLayerDefinesIsReported) {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    f.addLayer("chest.png", "<object=chest use=ghostkey>", 20, 100, solid(60, 60, kRed));
    f.addLayer("bell.png", "<object=bell get=phantom>", 100, 100, solid(60, 60, kRed));
    f.addLayer("coin.png", "<tofind=coin>", 180, 100, solid(60, 60, kRed));
    f.addLayer("end.png", "<actions=end start=all_collected endscene>", 0, 0, solid(1, 1, 0));
    writeFolder(f, "data/bad/items");
    const std::string text = startCapturing("<RunAdventure=bad/items>");
    // The unused item is reported while loading, before any click.
    EXPECT_NE(text.find("RunAdventure: object \"chest\" needs item \"ghostkey\", which no inventory layer defines\n"),
              std::string::npos);
    std::string clicked;
    {
        qftest::CaptureStdout out;
        // 130,130 lies inside the bell (100..159), whose get names an item no inv layer defines.
        // That is reported only when the bell is clicked.
        driver.click(130, 130);
        clicked = out.text();
    }
    EXPECT_NE(clicked.find("RunAdventure: \"get\" names item \"phantom\", which no inventory layer defines\n"),
              std::string::npos);
    // No layer in this folder is an inv layer, so the failed get adds nothing.
    EXPECT_TRUE(scene.sceneInterface().inventory().entries().empty());
    EXPECT_TRUE(findEverythingAndFinish());
}

TEST_F(AdventureBadInput, AToFindListLongerThanTheListAreaStaysFindable) {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    // Two rows of twelve, 80 pixels apart. Example: i=13 gives x = 20 + 1×80 = 100 and y = 100 +
    // 1×200 = 300.
    for (int i = 0; i < 24; ++i)
        f.addLayer("t" + std::to_string(i) + ".png", "<tofind=thing" + std::to_string(i) + ">", 20 + (i % 12) * 80,
                   100 + (i / 12) * 200, solid(50, 50, kRed));
    f.addLayer("end.png", "<actions=end start=all_collected endscene>", 0, 0, solid(1, 1, 0));
    writeFolder(f, "data/bad/longlist");
    startCapturing("<RunAdventure=bad/longlist>");
    EXPECT_EQ(scene.sceneInterface().toFind().remaining(), 24);
    EXPECT_TRUE(findEverythingAndFinish());
}

// Started directly from StartArgs so the interface name can point at nothing, and this folder has
// no background layer either.
TEST_F(AdventureBadInput, AnInterfaceWithoutPanesStillPlaysToTheEnd) {
    ArtFolder f(1024, 768);
    f.addLayer("coin.png", "<tofind=coin>", 180, 100, solid(60, 60, kRed));
    f.addLayer("shell.png", "<tofind=shell>", 380, 100, solid(60, 60, kRed));
    f.addLayer("end.png", "<actions=end start=all_collected endscene>", 0, 0, solid(1, 1, 0));
    writeFolder(f, "data/bad/bare");
    ParamList stepLine = line("<RunAdventure=bad/bare>");
    RUV::IGameItem::StartArgs args;
    args.main = "bad/bare";
    args.interface = "no_such_interface";
    args.line = &stepLine;
    {
        qftest::CaptureStdout quiet;
        scene.start(args);
    }
    // Start does not wait for Play here, so frames run until the scene plays and its pictures are
    // ready before the to-find objects are clicked.
    driver.runUntil([&] { return scene.state() == SceneState::Play; });
    driver.waitForPictures();
    EXPECT_TRUE(findEverythingAndFinish());
}

} // namespace
