// The demo game's scene as the builder writes it: played from its game.txt line to its end, every
// click aimed at a position read from the demo's own layer lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SceneFixture.h"
#include "game/scene/Adventure.h"
#include "game/scene/SceneLayer.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"
#include "ximage/PsdLayerList.h"
#include "support/BuiltDemo.h"

using namespace scenetest;
using RUV::SceneState;
namespace F = RUV::ObjectFlag;

namespace {

// A screen position for a click; -1, -1 is what centreOf returns after reporting a layer it could
// not find.
struct Spot {
    int x = -1, y = -1;
};

// The centre of the first layer of `folder` whose parameters carry `key` (with `value` when given).
Spot centreOf(const std::string& folder, const std::string& key, const std::string& value = "") {
    // The layer list is read from disk on every call. The centre uses integer halves: a layer at
    // left 100 with width 51 gives x 125.
    PsdLayerList list;
    list.read(folder);
    for (const PsdLayer& layer : list.layers) {
        const ParamList params = RUV::SceneLayerParams(layer);
        if (params.has(key) && (value.empty() || params.get(key) == value))
            return {layer.left + layer.width / 2, layer.top + layer.height / 2};
    }
    // ADD_FAILURE marks the test failed but lets it go on, so the caller still clicks at the
    // default -1, -1.
    ADD_FAILURE() << "no layer with " << key << "=" << value << " in " << folder;
    return {};
}

// Returns the first line of the game file holding a <RunAdventure= tag, or an empty string when
// there is none or the file does not open.
std::string sceneLine(const std::string& gameFile) {
    std::ifstream in(gameFile);
    std::string text;
    while (std::getline(in, text))
        if (text.find("<RunAdventure=") != std::string::npos) return text;
    return {};
}

// Plays both screens in order: every to-find on the cliff, the key from slot 1 on the keyhole,
// closing the keeper's line, the stairs, then every to-find in the lamp room.
TEST(DemoScene, TheLighthouseIsPlayableFromItsStoryLineToItsEnd) {
    qftest::TempDir demo;
    // copyBuiltDemo reports a problem as text; an empty string means the demo was copied.
    const std::string failure = qftest::copyBuiltDemo(demo.path());
    ASSERT_TRUE(failure.empty()) << failure;
    // From here relative paths such as Data/game.txt resolve inside the copy, until this scope
    // ends with the test.
    qftest::ScopedWorkingDir inDemo(demo.path());

    ParamList stepLine = line(sceneLine("Data/game.txt"));
    // Screens 0 and 1 are read below as the cliff and the lamp room.
    ASSERT_GE(stepLine.values("RunAdventure")->size(), 2u) << "the demo scene has two screens";
    RUV::Adventure scene;
    SceneDriver driver(scene);
    RUV::IGameItem::StartArgs args;
    args.main = stepLine.get("RunAdventure");
    args.interface = stepLine.get("Interface");
    args.line = &stepLine;
    {
        // Output printed by start is captured only while this scope lives.
        qftest::CaptureStdout quiet;
        scene.start(args);
    }
    // Clicks are sent only once the scene has reached its Play state and its pictures are loaded.
    ASSERT_TRUE(driver.runUntil([&] { return scene.state() == SceneState::Play; }));
    driver.waitForPictures();

    const std::string cliff = RUV::WithDataPrefix(stepLine.get("RunAdventure", 0));
    const std::string lampRoom = RUV::WithDataPrefix(stepLine.get("RunAdventure", 1));
    // Clicks the centre of every layer carrying tofind, in list order, and expects each to-find
    // object of that name to have lost its Active flag.
    const auto findAll = [&](const std::string& folder) {
        PsdLayerList list;
        list.read(folder);
        for (const PsdLayer& layer : list.layers) {
            const ParamList params = RUV::SceneLayerParams(layer);
            if (!params.has("tofind")) continue;
            driver.click(layer.left + layer.width / 2, layer.top + layer.height / 2);
            for (const auto& o : scene.objects())
                if (o->isKind(RUV::ObjectKind::ToFind) && o->name == params.get("tofind")) {
                    EXPECT_FALSE(o->has(F::Active)) << o->name;
                }
        }
    };

    findAll(cliff);
    // Finding everything on the cliff does not end the scene, since the second screen has its own
    // list.
    EXPECT_FALSE(scene.isFinished()) << "the lamp room still holds things to find";
    RUV::SceneInterface& ui = scene.sceneInterface();
    ASSERT_TRUE(driver.runUntil([&] { return ui.paneState(RUV::SceneInterface::InventoryPane) == RUV::InterfacePane::Shown; }));
    // Item slot 1 of the scene's interface is where the key is expected.
    const Spot slot = centreOf(RUV::WithDataPrefix(args.interface), "itemarea", "1");
    driver.click(slot.x, slot.y);
    ASSERT_NE(ui.selectedItem(), nullptr);
    EXPECT_EQ(ui.selectedItem()->name, "key");
    const Spot keyhole = centreOf(cliff, "object", "keyhole");
    driver.click(keyhole.x, keyhole.y);
    EXPECT_EQ(ui.selectedItem(), nullptr);
    // Using the key on the keyhole takes the selection away and hides the door object.
    EXPECT_FALSE(scene.objects()[static_cast<std::size_t>(scene.findObject("door"))]->has(F::Visible));

    // The keeper says the door is open; his line waits in the dialog box until it is closed.
    ASSERT_TRUE(driver.runUntil([&] { return ui.paneState(RUV::SceneInterface::Dialog) == RUV::InterfacePane::Shown; }));
    const Spot close = centreOf(RUV::WithDataPrefix(args.interface), "hide", "dialog");
    driver.click(close.x, close.y);
    ASSERT_TRUE(driver.runUntil([&] { return !ui.modalOpen(); }));

    // The stairs are clicked only once no modal pane is open, since a modal pane holds the scene's
    // clicks.
    const Spot stairs = centreOf(cliff, "link", "stairs");
    driver.moveTo(stairs.x, stairs.y);
    driver.click(stairs.x, stairs.y);
    // The link switches screens at once; the new screen then has to reach Play and load its
    // pictures before its layers are clicked.
    ASSERT_EQ(scene.currentScreen(), 1);
    ASSERT_TRUE(driver.runUntil([&] { return scene.state() == SceneState::Play; }));
    driver.waitForPictures();
    findAll(lampRoom);
    // With both screens' lists found, the scene finishes without asking to leave.
    EXPECT_TRUE(driver.runUntil([&] { return scene.isFinished(); }));
    EXPECT_FALSE(scene.leaveRequested());
    scene.destroy();
}

} // namespace
