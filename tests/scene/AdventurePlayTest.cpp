// Playing a scene through real pointer input: finding objects, misclicks, the end of the scene,
// items used on locks, links between screens and hints.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "content/PngWriter.h"
#include "engine/platform/Clock.h"
#include "engine/render/Render.h"
#include "game/ShellGlobals.h"
#include "game/scene/Adventure.h"
#include "game/sound/SoundManager.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"
#include "support/RenderSession.h"
#include "support/WaitUntil.h"

using namespace qfcontent;
using namespace scenetest;
using RUV::SceneState;
namespace F = RUV::ObjectFlag;

namespace {

// Red marks the clickable or findable art, blue the found and link art, and grey the background
// and shadows.
constexpr Argb kRed = argb(255, 200, 40, 40), kBlue = argb(255, 40, 40, 200), kGrey = argb(255, 90, 90, 90);

class AdventurePlay : public ::testing::Test {
protected:
    // Destroys the scene with console output swallowed, after every test.
    void TearDown() override {
        qftest::CaptureStdout quiet;
        scene.destroy();
    }
    // Looks the object up by findObject's index and records a failure when the name is not found.
    const RUV::SceneObject& object(const std::string& name) {
        const int i = scene.findObject(name);
        EXPECT_GE(i, 0) << name;
        return *scene.objects()[static_cast<std::size_t>(i)];
    }
    // Needed because found, shadow and inv layers reuse their to-find object's name. After a
    // failure it returns the first object so the caller still gets a reference.
    const RUV::SceneObject& objectOfKind(RUV::ObjectKind kind, const std::string& name) {
        for (const auto& o : scene.objects())
            if (o->isKind(kind) && o->name == name) return *o;
        ADD_FAILURE() << name;
        return *scene.objects().front();
    }
    // True when any inventory entry's element has this name.
    bool holds(const std::string& id) {
        for (const auto& entry : scene.sceneInterface().inventory().entries())
            if (entry.element->name == id) return true;
        return false;
    }
    // Slots count from 1. Slot 2 is clicked at kFirstSlotX + kSlotStep on row kSlotY.
    void selectSlot(int slot) { driver.click(kFirstSlotX + (slot - 1) * kSlotStep, kSlotY); }

    RUV::Adventure scene;
    SceneDriver driver{scene};
};

// A beach with two shells to find (the first opaque only on its left half) and an end trigger.
void writeBeach() {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    // The shadow sits below the shell (y 300). The found layer covers the shell's own square.
    f.addLayer("shell_shadow.png", "<shadow for=shell>", 100, 300, solid(80, 80, kGrey));
    // Only x 100..139 is opaque, so clicks must land there to hit the shell.
    f.addLayer("shell.png", "<tofind=shell>", 100, 100, leftHalf(80, 80, kRed));
    f.addLayer("shell_found.png", "<found for=shell>", 100, 100, solid(80, 80, kBlue));
    f.addLayer("coin.png", "<tofind=coin>", 400, 100, solid(40, 40, kRed));
    f.addLayer("shell_item.png", "<inv for=shell>", 0, 0, solid(40, 40, kRed));
    f.addLayer("end.png", "<actions=end start=all_collected endscene>", 0, 0, solid(1, 1, 0));
    writeFolder(f, "data/beach/shore");
}

TEST_F(AdventurePlay, FindingAnObjectPlaysHidesListsCarriesAndSparkles) {
    writeBeach();
    driver.start("<RunAdventure=beach/shore>");
    ASSERT_EQ(scene.state(), SceneState::Play);
    EXPECT_EQ(scene.sceneInterface().toFind().remaining(), 2);
    EXPECT_TRUE(objectOfKind(RUV::ObjectKind::Shadow, "shell").has(F::Visible));

    // A transparent pixel is no hit: the shell stays, and the click counts as one misclick.
    driver.click(160, 140);  // the transparent right half of the shell
    EXPECT_TRUE(objectOfKind(RUV::ObjectKind::ToFind, "shell").has(F::Visible));
    EXPECT_EQ(scene.misclickCount(), 1);
    EXPECT_EQ(scene.sceneInterface().toFind().remaining(), 2);

    const std::size_t playingBefore = RUV::SoundManager::Instance().playingCount();
    // 110,140 is in the opaque half. The find hides the shell, deactivates it, resets the misclick
    // count and starts one sound. It also shortens the list, carries the shell in the inventory,
    // starts the found effect, gives the found layer transition type 3 and hides the shadow.
    driver.click(110, 140);
    const RUV::SceneObject& shell = objectOfKind(RUV::ObjectKind::ToFind, "shell");
    EXPECT_FALSE(shell.has(F::Visible));
    EXPECT_FALSE(shell.has(F::Active));
    EXPECT_EQ(scene.misclickCount(), 0) << "a hit resets the misclick count";
    EXPECT_EQ(RUV::SoundManager::Instance().playingCount(), playingBefore + 1) << "\"tofind\" plays";
    EXPECT_EQ(scene.sceneInterface().toFind().remaining(), 1);
    EXPECT_TRUE(holds("shell"));
    EXPECT_NE(shell.animation(), nullptr) << "the found effect runs";
    EXPECT_EQ(objectOfKind(RUV::ObjectKind::Found, "shell").transitionType, 3);
    EXPECT_FALSE(objectOfKind(RUV::ObjectKind::Shadow, "shell").has(F::Visible));

    ASSERT_TRUE(driver.runUntil([&] { return shell.animation() == nullptr; }))
        << "the effect ends after its lifetime";
}

TEST_F(AdventurePlay, TheLastFoundObjectEndsTheSceneOnTheNextFrame) {
    writeBeach();
    driver.start("<RunAdventure=beach/shore>");
    // Finding the shell leaves only the coin, whose centre area is at 410,110.
    driver.click(110, 140);
    // Press and release are split to show when the end trigger acts. The coin is already inactive
    // on the press, yet the scene is still playing.
    driver.press(410, 110);
    EXPECT_FALSE(object("coin").has(F::Active));
    EXPECT_EQ(scene.state(), SceneState::Play) << "the trigger waits for the next frame";
    driver.release(410, 110);
    // By the release the trigger has moved the scene to Ending. Finishing still takes further
    // frames.
    EXPECT_EQ(scene.state(), SceneState::Ending);
    EXPECT_FALSE(scene.isFinished());
    EXPECT_TRUE(driver.runUntil([&] { return scene.isFinished(); }));
    EXPECT_FALSE(scene.leaveRequested());
}

TEST_F(AdventurePlay, FiveQuickMisclicksCostHintCharge) {
    writeBeach();
    driver.start("<RunAdventure=beach/shore>");
    scene.sceneInterface().setHint(80);
    // 700,400 is bare background. Four misclicks are counted but cost nothing.
    for (int i = 0; i < 4; ++i) driver.click(700, 400);
    EXPECT_EQ(scene.misclickCount(), 4);
    EXPECT_EQ(scene.sceneInterface().hintCharge(), 80);
    // The fifth quick misclick takes one point: 80 becomes 79.
    driver.click(700, 400);
    EXPECT_EQ(scene.sceneInterface().hintCharge(), 79);
    // After 800 ms without clicks, the next frame clears the count.
    advanceClock(800);
    driver.frame();
    EXPECT_EQ(scene.misclickCount(), 0) << "a pause starts the count again";
}

// Presses on empty scenery: a drag of 32 pixels in all is still a click (and a misclick), 33 scrolls
// the view by the pointer's way and is no misclick.
TEST_F(AdventurePlay, ADragOfMoreThan32PixelsScrollsInsteadOfClicking) {
    ArtFolder f(2048, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(2048, 640, kGrey));
    f.addLayer("coin.png", "<tofind=coin>", 1400, 100, solid(200, 200, kRed));
    writeFolder(f, "data/drag/wide");
    driver.start("<RunAdventure=drag/wide>");
    struct Case {
        int dx, dy;
        int viewX, misclicks;
    };
    // Moving the pointer 20 left scrolls the view 20 right. The misclick count carries over
    // between cases, so the click case must come second to expect exactly 1.
    const Case cases[] = {{-20, -13, 20, 0}, {-20, -12, 0, 1}};
    for (const Case& c : cases) {
        const int viewBefore = scene.screen(0)->viewX;
        driver.press(600, 300);
        driver.moveTo(600 + c.dx, 300 + c.dy);
        // The scroll already happens during the move, before the release.
        EXPECT_EQ(scene.screen(0)->viewX, viewBefore + c.viewX) << c.dx << "," << c.dy;
        driver.release(600 + c.dx, 300 + c.dy);
        EXPECT_EQ(scene.misclickCount(), c.misclicks) << c.dx << "," << c.dy;
    }
}

// Arrow keys 130 to 133 scroll the view by half a pixel per millisecond held, and the scroll arrows
// show where there is more to see.
TEST_F(AdventurePlay, ArrowKeysScrollTheViewAndTheArrowsShowWhereMoreLies) {
    ArtFolder f(2048, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(2048, 640, kGrey));
    f.addLayer("coin.png", "<tofind=coin>", 1400, 100, solid(200, 200, kRed));
    writeFolder(f, "data/keys/wide");
    driver.start("<RunAdventure=keys/wide>");
    const RUV::SceneInterface& ui = scene.sceneInterface();
    constexpr int kLeft = 1, kRight = 3, kUp = 4;
    // At viewX 0 of a 2048-wide screen only the right arrow has more to show: 1024 pixels lie to
    // the right and none to the left or above.
    EXPECT_FALSE(ui.arrowShown(kLeft));
    EXPECT_TRUE(ui.arrowShown(kRight));
    EXPECT_FALSE(ui.arrowShown(kUp));

    // Key 133 held for 200 ms at half a pixel per millisecond should move the view by about 100.
    qftest::pressKey(133, true);
    driver.frame();
    advanceClock(200);
    driver.frame();
    qftest::pressKey(133, false);
    driver.frame();
    EXPECT_GE(scene.screen(0)->viewX, 100) << "200 ms of the right arrow";
    EXPECT_TRUE(ui.arrowShown(kLeft));

    qftest::pressKey(133, true);
    // The view stops at 2048 - 1024 = 1024, the content width minus the screen width.
    EXPECT_TRUE(driver.runUntil([&] { return scene.screen(0)->viewX == 2048 - 1024; }, 400, 50));
    qftest::pressKey(133, false);
    driver.frame();
    EXPECT_FALSE(ui.arrowShown(kRight)) << "at the right edge";
    EXPECT_TRUE(ui.arrowShown(kLeft));

    // Key 132 scrolls back to 0. Key 130 then tries upward, but the view cannot rise above 0.
    qftest::pressKey(132, true);
    EXPECT_TRUE(driver.runUntil([&] { return scene.screen(0)->viewX == 0; }, 400, 50));
    qftest::pressKey(132, false);
    qftest::pressKey(130, true);
    driver.frame();
    advanceClock(200);
    driver.frame();
    qftest::pressKey(130, false);
    EXPECT_EQ(scene.screen(0)->viewY, 0) << "nothing above to scroll to";
    EXPECT_FALSE(ui.arrowShown(kLeft));
}

// A chest opened with a key, a gate needing a key and a rope, and a box needing a rope.
void writeCellar() {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    // Box and chest cover the same square (100..199). The chest is added later, so it lies on top.
    f.addLayer("box.png", "<object=box use=rope>", 100, 100, solid(100, 100, kBlue));
    f.addLayer("chest.png", "<object=chest use=key show=treasure>", 100, 100, solid(100, 100, kRed));
    f.addLayer("treasure.png", "<object=treasure hidden>", 400, 100, solid(60, 60, kRed));
    f.addLayer("gate.png", "<object=gate use=key,rope show=treasure>", 600, 100, solid(100, 100, kBlue));
    // The key can be used once and the rope twice. Slot order follows these layers: key first,
    // rope second.
    f.addLayer("key.png", "<inv id=key uses=1>", 0, 0, solid(30, 30, kRed));
    f.addLayer("rope.png", "<inv id=rope uses=2>", 0, 0, solid(30, 30, kBlue));
    f.addLayer("end.png", "<actions=end start=all_collected endscene locked>", 0, 0, solid(1, 1, 0));
    writeFolder(f, "data/cellar/room");
}

TEST_F(AdventurePlay, AnItemOpensItsLockAndAWrongOneFallsThrough) {
    writeCellar();
    driver.start("<RunAdventure=cellar/room>");
    ASSERT_TRUE(holds("key"));
    ASSERT_TRUE(holds("rope"));

    // The rope is selected on the chest. The chest does not take it, so the click reaches the box
    // underneath.
    selectSlot(2);  // the rope: the chest on top does not use it, the box below does
    ASSERT_NE(scene.sceneInterface().selectedItem(), nullptr);
    EXPECT_EQ(scene.sceneInterface().selectedItem()->name, "rope");
    driver.click(150, 150);
    EXPECT_TRUE(object("chest").has(F::Active)) << "a wrong item leaves the lock shut";
    EXPECT_FALSE(object("box").has(F::Active)) << "the click fell through to the box";
    // One rope use is spent on the box, and one remains.
    EXPECT_TRUE(holds("rope")) << "a second use is left";

    selectSlot(1);  // the key
    driver.click(150, 150);
    // The key opens the chest and shows the treasure. Its only use is spent, so it leaves the
    // inventory and the selection.
    EXPECT_FALSE(object("chest").has(F::Active));
    EXPECT_TRUE(object("treasure").has(F::Visible));
    EXPECT_FALSE(holds("key")) << "an item with uses=1 leaves after its use";
    EXPECT_EQ(scene.sceneInterface().selectedItem(), nullptr);

    selectSlot(1);  // the rope, now first
    // The chest is open and the box already used, so nothing at 150,150 takes the rope. The rope
    // returns to the inventory unspent.
    driver.click(150, 150);
    EXPECT_EQ(scene.sceneInterface().selectedItem(), nullptr) << "nothing used it: back to the inventory";
    EXPECT_TRUE(holds("rope"));
}

TEST_F(AdventurePlay, AnObjectNeedingTwoItemsOpensOnTheSecond) {
    writeCellar();
    driver.start("<RunAdventure=cellar/room>");
    selectSlot(1);
    // The key is the first of the gate's two items. Using it leaves the gate locked with only rope
    // still needed.
    driver.click(650, 150);
    EXPECT_TRUE(object("gate").has(F::Active));
    EXPECT_EQ(object("gate").data.uses, std::vector<std::string>{"rope"});
    selectSlot(1);  // the key went: the rope is first now
    // The rope, now the only remaining need, opens the gate and shows the treasure.
    driver.click(650, 150);
    EXPECT_FALSE(object("gate").has(F::Active));
    EXPECT_TRUE(object("treasure").has(F::Visible));
}

TEST_F(AdventurePlay, ALinkChangesTheScreen) {
    ArtFolder a(1024, 768);
    a.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    a.addLayer("door.png", "<link=door target=data/house/hall>", 600, 100, solid(80, 160, kBlue));
    a.addLayer("cup.png", "<tofind=cup>", 100, 100, solid(40, 40, kRed));
    writeFolder(a, "data/house/porch");
    ArtFolder b(1024, 768);
    b.addLayer("bg.png", "<object=hallbg locked>", 0, 0, solid(1024, 640, kGrey));
    b.addLayer("back.png", "<link=back target=data/house/porch>", 10, 100, solid(80, 160, kBlue));
    b.addLayer("vase.png", "<tofind=vase>", 300, 100, solid(40, 40, kRed));
    writeFolder(b, "data/house/hall");
    driver.start("<RunAdventure=house/porch,house/hall>");

    // A plain click without moving the pointer there first finds the link hidden, so the screen
    // stays.
    driver.click(640, 180);
    EXPECT_EQ(scene.currentScreen(), 0) << "a link shows only under the pointer; the first press finds it hidden";
    driver.moveTo(640, 180);
    // Once the pointer is over the door, the press alone starts the screen change.
    driver.press(640, 180);
    EXPECT_EQ(scene.state(), SceneState::ScreenChange);
    driver.release(640, 180);
    // The change loads the hall's objects and unloads the porch's, but the cup keeps its Active
    // flag.
    EXPECT_EQ(scene.currentScreen(), 1);
    EXPECT_FALSE(object("cup").has(F::Loaded));
    EXPECT_TRUE(object("vase").has(F::Loaded));
    EXPECT_TRUE(object("cup").has(F::Active)) << "objects keep their flags across screens";
    ASSERT_TRUE(driver.runUntil([&] { return scene.state() == SceneState::Play; }));
    // The click waits for Play. 320,120 lies inside the vase (300..339, 100..139).
    driver.click(320, 120);
    EXPECT_FALSE(object("vase").has(F::Visible));
}

// In full screen the game draws its own cursor picture at the pointer and the carried item hangs
// beside it, centred on the pointer plus the cursor's width; windowed the system draws the pointer, no
// cursor picture is loaded, and the item is centred on the pointer. Its top is at the pointer either way.
TEST_F(AdventurePlay, TheCarriedItemHangsBesideTheSoftwareCursor) {
    // The item is the only green art, so a colour search finds exactly its pixels.
    constexpr Argb kGreen = argb(255, 40, 200, 60);
    // Worked expectations: full screen gives 500 + 24 - 40/2 = 504, and windowed gives 500 - 40/2
    // = 480. The top is y=300 in both.
    constexpr int itemSize = 40, cursorWidth = 24, x = 500, y = 300;
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    f.addLayer("key.png", "<inv id=key>", 0, 0, solid(itemSize, itemSize, kGreen));
    writeFolder(f, "data/porch/step");
    ASSERT_TRUE(writePng("data/cursor.png", solid(cursorWidth, 32, argb(255, 250, 250, 250))));
    driver.start("<RunAdventure=porch/step>");
    struct Case {
        const char* mode;
        bool softwareCursor;
        int wantLeft;
    };
    const Case cases[] = {{"full screen", true, x + cursorWidth - itemSize / 2}, {"windowed", false, x - itemSize / 2}};
    for (const Case& c : cases) {
        // The cursor picture is shared by the whole game. Loading it or releasing it is what
        // switches between the two cases.
        Kest3::Picture& cursor = RUV::SoftwareCursor();
        if (c.softwareCursor) {
            ASSERT_TRUE(cursor.Load("data/cursor.png"));
            ASSERT_TRUE(cursor.IsReady());
        } else {
            cursor.Release();
        }
        selectSlot(1);
        RUV::SceneObject* item = scene.sceneInterface().selectedItem();
        ASSERT_NE(item, nullptr) << c.mode;
        // Frames run until the carried item's picture is ready, since an unready picture would not
        // be drawn.
        ASSERT_TRUE(qftest::waitUntil([&] {
            driver.frame();
            return item->image() && item->image()->IsReady();
        }));
        driver.moveTo(x, y);
        qftest::beginCleanFrame();
        scene.frame();
        const std::vector<uint32_t> screen = qftest::endFrameAndGrab();
        // The search covers the area above the interface. The box must be the item's full 40×40
        // square, 1600 pixels, at the expected spot.
        EXPECT_EQ(qftest::findColour(screen, {40, 200, 60}, 0, 0, 1024, kInterfaceTop),
                  (qftest::ColourBox{c.wantLeft, y, c.wantLeft + itemSize - 1, y + itemSize - 1, itemSize * itemSize}))
            << c.mode;
        // Returning the item clears the selection, so the next case can select slot 1 again.
        driver.click(x, y);  // nothing uses it there: back to the inventory
        EXPECT_EQ(scene.sceneInterface().selectedItem(), nullptr) << c.mode;
    }
}

// A wide screen with one object to find far to the right.
void writeLookout() {
    ArtFolder f(2400, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(2400, 640, kGrey));
    // The gull lies at x 1800..1839, beyond the first screenful (0..1023), so a hint must pan to
    // it.
    f.addLayer("gull.png", "<tofind=gull>", 1800, 300, solid(40, 40, kRed));
    f.addLayer("gull_found.png", "<found for=gull>", 1800, 300, solid(40, 40, kBlue));
    writeFolder(f, "data/lookout/cliff");
}

TEST_F(AdventurePlay, AHintNeedsMoreThanHalfAChargeAndTakesHalf) {
    writeLookout();
    driver.start("<RunAdventure=lookout/cliff>");
    RUV::SceneInterface& ui = scene.sceneInterface();

    // 50 is exactly half, which is not enough. The request is refused and nothing is charged.
    ui.setHint(50);
    driver.click(kHintButtonX, kHintButtonY);
    EXPECT_FALSE(ui.hintRequested());
    EXPECT_EQ(scene.state(), SceneState::Play);
    EXPECT_EQ(ui.hintCharge(), 50);

    ui.setHint(60);
    // 60 is enough. Half of the full meter is taken, leaving 10, and the next frame starts the pan
    // to the gull.
    driver.click(kHintButtonX, kHintButtonY);
    EXPECT_TRUE(ui.hintRequested());
    driver.frame();
    EXPECT_EQ(scene.state(), SceneState::Pan);
    EXPECT_EQ(scene.hintTarget(), scene.findObject("gull"));
    EXPECT_EQ(ui.hintCharge(), 10);
    ASSERT_TRUE(driver.runUntil([&] { return scene.state() == SceneState::Play; }));
    // The gull's centre minus half the screen; the easing curve's end point truncates to within a pixel.
    EXPECT_NEAR(scene.screen(0)->viewX, 1800 + 20 - 512, 1);
    const RUV::SceneObject& gull = object("gull");
    EXPECT_NE(gull.animation(), nullptr);
    EXPECT_TRUE(gull.has(F::HintOnTop));
    EXPECT_FALSE(ui.hintRequested());
    EXPECT_EQ(ui.hintCharge(), 10) << "the time the hint took does not charge the meter";
}

TEST_F(AdventurePlay, TheMeterRefillsAndAFullOneLeavesExactlyHalf) {
    writeLookout();
    driver.start("<RunAdventure=lookout/cliff>");
    RUV::SceneInterface& ui = scene.sceneInterface();
    ui.setHint(0);
    // From empty, 30 seconds refill 50 points. Ten more minutes reach only 100, so the meter stops
    // there.
    advanceClock(30000);
    EXPECT_EQ(ui.hintCharge(), 50);
    advanceClock(10 * 60000);
    EXPECT_EQ(ui.hintCharge(), 100);
    driver.click(kHintButtonX, kHintButtonY);
    // From a full meter, a hint leaves exactly 50.
    EXPECT_EQ(ui.hintCharge(), 50);
    ASSERT_TRUE(driver.runUntil([&] { return scene.state() == SceneState::Play; }));
}

TEST_F(AdventurePlay, AnOnlyFullHintWaitsForAFullMeterAndTakesAll) {
    // The interface is rewritten with different settings for this test. The default is written
    // back at the end so later tests get the usual interface.
    writeInterface(3, true);
    writeLookout();
    driver.start("<RunAdventure=lookout/cliff>");
    RUV::SceneInterface& ui = scene.sceneInterface();
    // At 99 the request is refused. At 100 it is accepted and takes the whole charge.
    ui.setHint(99);
    driver.click(kHintButtonX, kHintButtonY);
    EXPECT_FALSE(ui.hintRequested());
    ui.setHint(100);
    driver.click(kHintButtonX, kHintButtonY);
    driver.frame();
    EXPECT_EQ(scene.state(), SceneState::Pan);
    EXPECT_EQ(ui.hintCharge(), 0);
    ASSERT_TRUE(driver.runUntil([&] { return scene.state() == SceneState::Play; }));
    writeInterface();
}

TEST_F(AdventurePlay, AHintWithNothingLeftIsRefunded) {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    // The only to-find object is marked no_hint, so a hint has no candidate.
    f.addLayer("coin.png", "<tofind=coin no_hint>", 400, 100, solid(40, 40, kRed));
    writeFolder(f, "data/empty/room");
    driver.start("<RunAdventure=empty/room>");
    RUV::SceneInterface& ui = scene.sceneInterface();
    ui.setHint(100);
    driver.click(kHintButtonX, kHintButtonY);
    driver.frame();
    EXPECT_FALSE(ui.hintRequested());
    EXPECT_EQ(scene.state(), SceneState::Play);
    EXPECT_EQ(ui.hintCharge(), 50) << "the charge is spent; only the time the request took comes back";
}

// Each pass over the candidates accepts one by a random draw; a generator that never gives an
// accepting draw would spin the frame for ever. The search gives up after its bound of passes and
// takes the first candidate it saw.
TEST_F(AdventurePlay, AHintSearchWhoseDrawsNeverAcceptEndsAfterItsBoundOnTheFirstCandidate) {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    f.addLayer("crab.png", "<tofind=crab>", 100, 100, solid(40, 40, kRed));
    f.addLayer("star.png", "<tofind=star>", 400, 100, solid(40, 40, kRed));
    writeFolder(f, "data/reef/rocks");
    driver.start("<RunAdventure=reef/rocks>");
    // Counts how often the search asks the generator for a draw.
    int draws = 0;
    // 1 is never a multiple of 25 (nor of 5, the links' odds).
    scene.setHintRandom([&draws] {
        ++draws;
        return 1;
    });
    RUV::SceneInterface& ui = scene.sceneInterface();
    ui.setHint(100);
    driver.click(kHintButtonX, kHintButtonY);
    ASSERT_TRUE(ui.hintRequested());
    driver.frame();
    // 2000 draws means a thousand passes, one draw per candidate each pass.
    EXPECT_EQ(draws, 1000 * 2) << "a thousand passes over the two candidates";
    // Both lie within the first screenful, so the pan to the pick ends in the same frame.
    EXPECT_EQ(scene.state(), SceneState::Play);
    EXPECT_FALSE(ui.hintRequested());
    // The crab comes first in layer order, so it was the first candidate seen.
    EXPECT_TRUE(object("crab").has(F::HintOnTop)) << "the hint is shown on the first candidate";
    EXPECT_FALSE(object("star").has(F::HintOnTop));
}

} // namespace
