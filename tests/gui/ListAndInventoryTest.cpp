// Lists and the drag-and-drop inventory on a real window: scrolling by the buttons and by dragging,
// clicks that select, the list operations, a list without cells, and objects dragged between slots.
#include <gtest/gtest.h>

#include "ControlScreens.h"
#include "GuiHarness.h"
#include "gui/ScreenManager.h"
#include "gui/Sub_List.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// Every part of the screen gets its own colour so one pixel read tells which is drawn; the tests
// compare with & 0xFFFFFF to drop the alpha byte.
constexpr uint32_t kGround = 0xFF102030, kPanel = 0xFF303030, kCell = 0xFF2040C0, kSelected = 0xFFE0C040;
constexpr uint32_t kStep = 0xFF20A040, kOff = 0xFF808080, kRed = 0xFFC02020, kGreen = 0xFF20C040;
constexpr uint32_t kSlot = 0xFF606060;

// Each item shows a 20 x 20 picture of its own colour in the middle of its cell.
uint32_t itemColour(int i) { return 0xFF000080u | (uint32_t(40 + 20 * i) << 16); }

// One column of cells 100 x 50 from (100, 100), four visible, ten items, step buttons at the right.
void addColumnList(ArtFolder& f) {
    f.beginGroup("<list name=col x=1 y=4 dx=1 dy=-1>");
    f.addLayer("panel.png", "<background>", 100, 100, solid(100, 200, kPanel));
    // The tests read cell rows at y 125, 175, 225 and 275, one row each 50 pixels from y 100;
    // cells are 48 high, so the 2-pixel gap shows the panel.
    f.addLayer("normal.png", "<normal>", 100, 100, solid(100, 48, kCell));
    f.addLayer("clicked.png", "<clicked>", 100, 100, solid(100, 48, kSelected));
    f.addLayer("area.png", "<area>", 100, 100, solid(100, 48, 0));
    f.addLayer("area2.png", "<area2>", 100, 150, solid(100, 48, 0));
    // Up and down buttons are 40 x 40 at (220, 100) and (220, 260); the tests read their middles
    // at (240, 120) and (240, 280) to see which picture is drawn.
    f.addLayer("up.png", "<up_normal>", 220, 100, solid(40, 40, kStep));
    f.addLayer("upoff.png", "<up_disabled>", 220, 100, solid(40, 40, kOff));
    f.addLayer("down.png", "<down_normal>", 220, 260, solid(40, 40, kStep));
    f.addLayer("downoff.png", "<down_disabled>", 220, 260, solid(40, 40, kOff));
    // Ten items i0 to i9 in the set fruit; with four rows visible the last first row is 10 - 4 =
    // 6, where the down button turns off.
    for (int i = 0; i < 10; ++i) {
        f.beginGroup("<set=fruit name=i" + std::to_string(i) + " description=item>");
        f.addLayer("item" + std::to_string(i) + ".png", "<picture>", 0, 0, solid(20, 20, itemColour(i)));
        f.endGroup();
    }
    f.endGroup();
}

// Three cells 60 x 60 in a row from (100, 600) that keep the middle one selected.
void addWheel(ArtFolder& f) {
    f.beginGroup("<list name=wheel x=3 y=1 dx=-1 dy=1 autoselect>");
    f.addLayer("wheel_normal.png", "<normal>", 100, 600, solid(58, 58, kCell));
    f.addLayer("wheel_clicked.png", "<clicked>", 100, 600, solid(58, 58, kSelected));
    f.addLayer("wheel_area.png", "<area>", 100, 600, solid(58, 58, 0));
    // The second area 60 pixels to the right of the first puts the cells at x 100, 160 and 220;
    // the clicks at 110, 190 and 250 land in the first, middle and third.
    f.addLayer("wheel_area2.png", "<area2>", 160, 600, solid(58, 58, 0));
    for (int i = 0; i < 10; ++i) {
        f.beginGroup("<set=days name=d" + std::to_string(i) + ">");
        f.addLayer("day" + std::to_string(i) + ".png", "<picture>", 0, 0, solid(20, 20, itemColour(i)));
        f.endGroup();
    }
    f.endGroup();
}

// The green object is added after the red one and starts on top of it; the snap area sits 10
// pixels in from slot 1's corner, and a snapped object is expected at the same offset in slot 2,
// (710, 310).
void addInventory(ArtFolder& f) {
    f.beginGroup("<inventory name=inv>");
    f.addLayer("slot1.png", "<inventory>", 600, 300, solid(60, 60, kSlot));
    f.addLayer("slot2.png", "<inventory>", 700, 300, solid(60, 60, kSlot));
    f.addLayer("red.png", "<object>", 600, 100, solid(40, 40, kRed));
    f.addLayer("green.png", "<object>", 620, 110, solid(40, 40, kGreen));
    f.addLayer("snap.png", "<area>", 610, 310, solid(40, 40, 0));
    f.endGroup();
}

class ListAndInventory : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(guitest::startWindow()); }

    // All three controls go on one screen folder named lists; the broken list has a background and
    // one item but no area layer.
    void open(bool withBrokenList = false) {
        ArtFolder f = guitest::screenOnGround(kGround);
        addColumnList(f);
        addWheel(f);
        addInventory(f);
        if (withBrokenList) {
            f.beginGroup("<list name=noarea x=1 y=2 dx=1 dy=-1>");
            f.addLayer("noarea_bg.png", "<background>", 300, 500, solid(100, 100, kPanel));
            f.beginGroup("<set=s name=a>");
            f.addLayer("noarea_a.png", "<picture>", 0, 0, solid(20, 20, kRed));
            f.endGroup();
            f.endGroup();
        }
        ASSERT_TRUE(f.write(dir_.path() / "lists"));
        ASSERT_TRUE(guitest::showScreen(manager_, dir_.str() + "/lists"));
    }

    // dynamic_cast on a reference throws std::bad_cast if lists/col is built as another control
    // type.
    Sub_List& list() { return dynamic_cast<Sub_List&>(*manager_.findControl("lists/col")->object); }

    // Presses, moves by (dx, dy) in steps of at most 10 pixels, releases, and lets the list settle.
    void drag(int x, int y, int dx, int dy) {
        guitest::pointerDown(x, y);
        guitest::frames(manager_, 2);
        // The larger axis decides the count, rounded up: dy = -120 gives 12 moves, dy = 5 or -6
        // gives one; integer division by steps makes the last move land exactly on (x + dx, y +
        // dy).
        const int steps = std::max((std::abs(dx) + 9) / 10, (std::abs(dy) + 9) / 10);
        for (int s = 1; s <= steps; ++s) {
            guitest::pointerMove(x + dx * s / steps, y + dy * s / steps);
            guitest::frame(manager_);
        }
        guitest::pointerUp(x + dx, y + dy);
        settle();
    }

    void settle() {
        // At most 300 frames while the list still scrolls, then 60 more so whatever follows the
        // scroll has settled too.
        for (int i = 0; i < 300 && list().model().isScrolling(); ++i) guitest::frame(manager_);
        guitest::frames(manager_, 60);
    }

    qftest::TempDir dir_;
    ScreenManager manager_;
};

TEST_F(ListAndInventory, TheDownButtonScrollsOneCellAndStopsAtTheLastRows) {
    open();
    EXPECT_EQ(list().model().totalRows, 10);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 150, 125, itemColour(0) & 0xFFFFFF)) << "item 0 in the first cell";
    EXPECT_TRUE(guitest::nearRgb(pixels, 105, 105, kCell & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 240, 280, kStep & 0xFFFFFF)) << "down is enabled at row 0";
    EXPECT_TRUE(guitest::nearRgb(pixels, 240, 120, kOff & 0xFFFFFF)) << "up is disabled at row 0";

    // One click on the down button's middle is expected to move the view by exactly one row.
    guitest::click(manager_, 240, 280);
    settle();
    EXPECT_EQ(list().model().firstRow, 1);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 150, 125, itemColour(1) & 0xFFFFFF));

    // The value -8 is expected to end at row 6, the last first row, and to take effect within two
    // frames.
    manager_.setValue("lists/col", -8.0f);
    guitest::frames(manager_, 2);
    EXPECT_EQ(list().model().firstRow, 6);
    pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 240, 280, kOff & 0xFFFFFF)) << "down is disabled at row 6";
    EXPECT_TRUE(guitest::nearRgb(pixels, 150, 275, itemColour(9) & 0xFFFFFF));
}

TEST_F(ListAndInventory, DraggingScrollsAndAShortPressSelects) {
    open();
    // Starting on the bottom row and dragging up 120 pixels, about 2.4 cells, so at least two rows
    // scroll and the settled view has no fractional offset.
    drag(150, 275, 0, -120);
    EXPECT_GE(list().model().firstRow, 2) << "dragged up by more than two cells";
    EXPECT_EQ(list().model().offsetY, 0.0f) << "settled on whole cells";
    EXPECT_TRUE(list().model().selection.empty()) << "a drag selects nothing";
    const int first = list().model().firstRow;

    // A 5-pixel move still counts as a press: it selects the cell under (150, 175), the second
    // visible row, which holds item first + 1.
    drag(150, 175, 0, 5);
    EXPECT_EQ(manager_.findControl("lists/col")->object->getSelectedItem("fruit"), "i" + std::to_string(first + 1));
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 105, 155, kSelected & 0xFFFFFF));

    // Six pixels already counts as a drag, so the selection from the last press is kept.
    drag(150, 225, 0, -6);
    EXPECT_EQ(manager_.findControl("lists/col")->object->getSelectedItem("fruit"), "i" + std::to_string(first + 1))
        << "a press that moves 6 pixels scrolls and selects nothing";
}

TEST_F(ListAndInventory, ItemsAddedAndRemovedThroughTheListOperations) {
    open();
    const std::string picture = dir_.str() + "/lists/item3.png";
    Super_Control::Sub_Controll& col = *manager_.findControl("lists/col")->object;
    // Index 0 puts the new item first, so the top cell shows item3's picture at once; adding to
    // the unknown set nowhere is expected to change nothing.
    col.addItem("fruit", "new", picture, std::string_view("added"), 0);
    EXPECT_EQ(list().model().totalRows, 11);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 150, 125, itemColour(3) & 0xFFFFFF))
        << "the added item is drawn at once";
    col.addItem("nowhere", "x", picture, std::string_view(""), -1);
    EXPECT_EQ(list().model().totalRows, 11);
    col.removeItems("fruit", "new");
    EXPECT_EQ(list().model().totalRows, 10);
    // Selecting i7 is expected to scroll the view to first row 5; after clearCollection a click on
    // the empty list selects nothing.
    col.selectItem("fruit", "i7");
    EXPECT_EQ(col.getSelectedItem("fruit"), "i7");
    EXPECT_EQ(list().model().firstRow, 5);
    col.clearCollection("fruit");
    EXPECT_EQ(list().model().totalRows, 0);
    guitest::click(manager_, 150, 125);
    EXPECT_EQ(col.getSelectedItem("fruit"), "");
}

TEST_F(ListAndInventory, ArrowKeysScrollWhileTheyCanAndThenMoveTheSelection) {
    open();
    constexpr int kDown = 131;
    guitest::keyDown(kDown);
    guitest::frame(manager_);
    guitest::keyUp(kDown);
    settle();
    EXPECT_EQ(list().model().firstRow, 1);

    manager_.setValue("lists/col", -8.0f);  // the last rows: the down button is off
    guitest::frames(manager_, 2);
    guitest::click(manager_, 150, 225);     // row 6 + 2
    settle();
    EXPECT_EQ(list().getSelectedItem("fruit"), "i8");
    // With the view at its last rows the down key can no longer scroll, so it moves the selection
    // from i8 to i9 and the first row stays 6.
    guitest::keyDown(kDown);
    guitest::frame(manager_);
    guitest::keyUp(kDown);
    settle();
    EXPECT_EQ(list().getSelectedItem("fruit"), "i9");
    EXPECT_EQ(list().model().firstRow, 6);
}

TEST_F(ListAndInventory, AutoSelectKeepsTheMiddleCellAndAClickOnItConfirms) {
    open();
    Super_Control::Sub_Controll& wheel = *manager_.findControl("lists/wheel")->object;
    guitest::frames(manager_, 2);
    // autoselect selects the middle of the three visible cells, d1, before any input.
    EXPECT_EQ(wheel.getSelectedItem("days"), "d1") << "the middle of three visible cells";
    guitest::click(manager_, 250, 630);  // the third visible cell glides to the middle
    for (int i = 0; i < 300 && wheel.isScrolling(); ++i) guitest::frame(manager_);
    guitest::frames(manager_, 60);
    EXPECT_EQ(wheel.getSelectedItem("days"), "d2");
    // (165, 605) lies in the middle cell, which is expected to show the selected picture once d2
    // has glided there.
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 165, 605, kSelected & 0xFFFFFF));
    // Only a click on the selected middle cell is reported; one on the left cell is not.
    EXPECT_TRUE(guitest::clickSeen(manager_, "lists/wheel", 190, 630, 190, 630)) << "the selected middle cell";
    EXPECT_FALSE(guitest::clickSeen(manager_, "lists/wheel", 110, 630, 110, 630)) << "another cell only glides";
}

TEST_F(ListAndInventory, AnItemNamedInvisibleShowsItsPictureButNoCell) {
    open();
    // Added at index 0, the item named invisible takes the top cell: its corner (105, 105) shows
    // the panel instead of a cell while its picture still shows in the middle.
    list().addItem("fruit", "invisible", dir_.str() + "/lists/item4.png", std::string_view("ghost"), 0);
    const std::vector<uint32_t> pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 105, 105, kPanel & 0xFFFFFF)) << "no cell picture";
    EXPECT_TRUE(guitest::nearRgb(pixels, 150, 125, itemColour(4) & 0xFFFFFF)) << "its own picture";
    EXPECT_TRUE(guitest::nearRgb(pixels, 105, 155, kCell & 0xFFFFFF)) << "the next cell as usual";
}

TEST_F(ListAndInventory, AListWithoutCellsSaysSoAndIgnoresInput) {
    // Capture starts before open so the message printed while the broken list loads is caught.
    qftest::CaptureStdout out;
    open(true);
    EXPECT_NE(out.text().find("List noarea has no area layer"), std::string::npos) << out.text();
    // (350, 550) lies inside the broken list's background, 300 to 400 by 500 to 600; neither the
    // click nor the drag may change what is drawn there.
    guitest::click(manager_, 350, 550);
    drag(350, 550, 0, -40);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 350, 550, kPanel & 0xFFFFFF)) << "its background";
}

TEST_F(ListAndInventory, AnObjectDragsFromTheTopAndSnapsOntoASlot) {
    open();
    // (630, 120) lies on both objects: the green one is drawn over the red one.
    guitest::pointerDown(630, 120);
    // The press at (630, 120) is 10 pixels into the green object from its corner (620, 110), and
    // the object keeps that offset while it follows the pointer.
    guitest::frames(manager_, 2);
    guitest::pointerMove(700, 250);
    guitest::frame(manager_);
    guitest::pointerMove(729, 320);  // green at (719, 310): 9 pixels from slot 2 and its snap offset
    guitest::frames(manager_, 2);
    guitest::pointerUp(729, 320);
    guitest::frames(manager_, 2);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 712, 312, kGreen & 0xFFFFFF)) << "snapped to (710, 310)";
    // (752, 345) is right of the snapped object, which spans x 710 to 750, so slot 2 shows there.
    EXPECT_TRUE(guitest::nearRgb(pixels, 752, 345, kSlot & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 605, 105, kRed & 0xFFFFFF)) << "the red object stayed";

    // Ten pixels from the slot is too far: it stays where it was dropped.
    guitest::dragPointer(manager_, 730, 330, 740, 330);
    pixels = guitest::frameAndGrab(manager_);
    EXPECT_TRUE(guitest::nearRgb(pixels, 755, 340, kGreen & 0xFFFFFF)) << "left at (720, 310)";

    // The red object, picked up, is drawn over the green one from then on.
    guitest::dragPointer(manager_, 605, 105, 735, 325);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager_), 745, 335, kRed & 0xFFFFFF));
}

} // namespace
