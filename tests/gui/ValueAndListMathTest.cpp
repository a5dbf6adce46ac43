// The arithmetic behind sliders, progress bars and lists, where a table of cases says more than a
// screen: snapping, segment layout, segment clicks, cell mapping, scrolling operations and glides.
#include <gtest/gtest.h>

#include <limits>

#include "gui/ListModel.h"
#include "gui/ValueMath.h"
#include "support/CaptureStdout.h"

namespace {

// Snapping rounds to the nearest multiple of the step (0.6 at 0.25 gives 0.5, 0.63 gives 0.75) and
// clamps outside [0, 1] (1.3 gives 1, -0.4 gives 0). With a step of 0, 0.99 is still taken to 1.
TEST(SliderSnap, RoundsToTheStepAndTreatsNearEndsAsEnds) {
    const struct {
        float value, step, want;
    } cases[] = {
        {0.6f, 0.25f, 0.5f},  {0.63f, 0.25f, 0.75f}, {0.5f + 0.1f, 0.1f, 0.6f}, {1.3f, 0.1f, 1.0f},
        {-0.4f, 0.1f, 0.0f},  {0.975f, 0.01f, 0.98f}, {0.03f, 0.01f, 0.03f},
        // A step of 0 cannot be rounded to: the value stays, only the ends still apply.
        {0.55f, 0.0f, 0.55f}, {0.99f, 0.0f, 1.0f},    {0.37f, -1.0f, 0.37f},
    };
    // The tolerance allows for float sums such as 0.5f + 0.1f, which are not exactly 0.6.
    for (const auto& c : cases) EXPECT_NEAR(snapSliderValue(c.value, c.step), c.want, 1e-5f) << c.value << " step " << c.step;
}

// A `want` entry of width 0 is allowed and means nothing is drawn there.
struct SegmentCase {
    const char* name;
    ProgressLayout layout;
    float value;
    std::vector<std::pair<int, int>> want;  // x, width
};

// Worked numbers: at 0.35 of a 100-pixel area, 35 pixels are filled by three 10-pixel segments at
// 100, 110 and 120 and a fourth cut to 5 at 130. A gap of 5 gives a pitch of 25, so half of 100
// holds segments at 0 and 25. A gap of -5 gives a pitch of 15, so segments fall at 0, 15, 30 and
// 45.
TEST(ProgressSegments, FillTheShareWithWholeSegmentsAndACutOne) {
    const SegmentCase cases[] = {
        {"three whole and a cut fourth", {.areaX = 100, .areaWidth = 100, .objectWidth = 10, .gap = 0}, 0.35f,
         {{100, 10}, {110, 10}, {120, 10}, {130, 5}}},
        {"discrete bars draw whole segments only",
         {.areaX = 100, .areaWidth = 100, .objectWidth = 10, .gap = 0, .discrete = true}, 0.35f,
         {{100, 10}, {110, 10}, {120, 10}}},
        {"a gap between segments", {.areaX = 0, .areaWidth = 100, .objectWidth = 20, .gap = 5}, 0.5f,
         {{0, 20}, {25, 20}, {50, 0}}},
        {"overlapping segments fit by their pitch", {.areaX = 0, .areaWidth = 60, .objectWidth = 20, .gap = -5}, 1.0f,
         {{0, 20}, {15, 20}, {30, 20}, {45, 20}}},
        {"empty", {.areaX = 0, .areaWidth = 100, .objectWidth = 10, .gap = 0}, 0.0f, {}},
        {"segments that do not advance draw nothing", {.areaX = 0, .areaWidth = 100, .objectWidth = 10, .gap = -10},
         1.0f, {}},
        {"a segment of no width draws nothing", {.areaX = 0, .areaWidth = 100, .objectWidth = 0, .gap = 4}, 1.0f, {}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> got;
        // Zero-width segments are dropped, so a case passes whether or not the function emits
        // them.
        for (const ProgressSegment& s : progressSegments(c.layout, c.value))
            if (s.width > 0) got.emplace_back(s.x, s.width);
        std::vector<std::pair<int, int>> want;
        // The same filter on the expected side turns {50, 0} into nothing.
        for (const auto& w : c.want)
            if (w.second > 0) want.push_back(w);
        EXPECT_EQ(got, want);
    }
}

// Four 25-pixel segments span 100 to 200. A click at 160 has relX (160-100)/100 = 0.6 and moves
// 0.25 to 0.75; from 0.75, a click at 130 gives 0.25; from 0, a click at 199 gives 1.
TEST(ProgressClick, MovesToWholeSegmentsAndPrintsWhatItDid) {
    const ProgressLayout four{.areaX = 100, .areaWidth = 100, .objectWidth = 25, .gap = 0, .discrete = true};
    qftest::CaptureStdout out;
    const float up = progressValueAfterClick(four, 0.25f, 160);
    EXPECT_NEAR(up, 0.75f, 1e-6f);
    EXPECT_NEAR(progressValueAfterClick(four, up, 130), 0.25f, 1e-6f);
    EXPECT_NEAR(progressValueAfterClick(four, 0.0f, 199), 1.0f, 1e-6f);
    // The printed line includes a space before the newline, and the check needs it.
    EXPECT_NE(out.text().find("relX: 0.600000 value: 0.750000 \n"), std::string::npos) << out.text();
}

// An area of width 0, or a pitch of objectWidth + gap = 0, leaves the value unchanged and prints
// nothing.
TEST(ProgressClick, ABarWithoutWidthOrPitchKeepsItsValue) {
    const ProgressLayout noWidth{.areaX = 0, .areaWidth = 0, .objectWidth = 10, .gap = 0};
    const ProgressLayout noPitch{.areaX = 0, .areaWidth = 100, .objectWidth = 10, .gap = -10};
    qftest::CaptureStdout out;
    EXPECT_EQ(progressValueAfterClick(noWidth, 0.4f, 5), 0.4f);
    EXPECT_EQ(progressValueAfterClick(noPitch, 0.4f, 5), 0.4f);
    EXPECT_EQ(out.text(), "");
}

ListItem item(std::string name) {
    ListItem entry;
    entry.name = std::move(name);
    return entry;
}

// One collection "a" holding item0 to item9, starting at cell 0,0. `recomputeTotals` must run
// after the items are filled in, or totalRows and totalColumns stay unset.
ListModel tenItems(int dx, int dy, int visibleX, int visibleY) {
    ListModel m;
    m.dx = dx;
    m.dy = dy;
    m.visibleColumns = visibleX;
    m.visibleRows = visibleY;
    m.collections.push_back({.name = "a", .startColumn = 0, .startRow = 0, .items = {}});
    for (int i = 0; i < 10; ++i) m.collections[0].items.push_back(item("item" + std::to_string(i)));
    m.recomputeTotals();
    return m;
}

// With three fixed rows, ten items take four columns, and cell {2, 1} maps to 2 * 3 + 1 = 7. This
// fits filling each column's rows before moving to the next column.
TEST(ListModel, TotalsAndCellsFollowTheFixedDirection) {
    const ListModel rows = tenItems(1, -1, 1, 4);
    EXPECT_EQ(rows.totalRows, 10);
    EXPECT_EQ(rows.totalColumns, 1);
    const ListModel columns = tenItems(-1, 3, 2, 3);
    EXPECT_EQ(columns.totalColumns, 4);
    EXPECT_EQ(columns.itemIndex({2, 1}), 7);
    const ListModel square = tenItems(-1, -1, 2, 2);
    EXPECT_EQ(square.totalColumns, 4);
    EXPECT_EQ(square.totalRows, 4);
    // `cellOf` and `itemIndex` must invert each other for every item in all three layouts.
    for (const ListModel* m : {&rows, &columns, &square})
        for (int j = 0; j < 10; ++j) EXPECT_EQ(m->itemIndex(m->cellOf(j)), j);
    EXPECT_EQ(columns.itemIndex({0, 3}), -1) << "a row past the configured rows is no item";
    EXPECT_EQ(tenItems(0, 0, 1, 1).itemIndex({0, 0}), -1) << "no direction fixed: no mapping";
}

// Each call sets the first and target positions to the same cell. 3e38 has to come out as 1 << 24
// rather than overflow an int, and NaN leaves firstRow where -5 put it.
TEST(ListModel, SetValueCentresAColumnOrARow) {
    ListModel m = tenItems(1, -1, 4, 3);
    m.setValue(3);
    EXPECT_EQ(m.firstColumn, 1);
    EXPECT_EQ(m.targetColumn, 1);
    m.setValue(-5);
    EXPECT_EQ(m.firstRow, 4);
    EXPECT_EQ(m.targetRow, 4);
    m.setValue(3e38f);
    EXPECT_EQ(m.firstColumn, 1 << 24) << "far beyond any item, yet a number cells can be counted from";
    m.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m.firstRow, 4);
}

// With 4 visible rows, selecting item6 scrolls to row 6 - 4/2 = 4. Switching to "b" resets the
// rows and clears the selection, while "a" keeps its choice in its items' flags and gets row 4 and
// cell {0, 6} back.
TEST(ListModel, SelectionSurvivesSwitchingCollections) {
    ListModel m = tenItems(1, -1, 1, 4);
    m.collections.push_back({.name = "b", .startColumn = 0, .startRow = 0, .items = {item("x"), item("y")}});
    m.selectItem("a", "item6");
    EXPECT_EQ(m.firstRow, 6 - 4 / 2);
    EXPECT_EQ(m.selectedItem("a"), "item6");
    m.activate("b");
    EXPECT_EQ(m.firstRow, 0);
    EXPECT_TRUE(m.selection.empty());
    EXPECT_EQ(m.selectedItem("a"), "item6") << "an inactive collection answers from its flags";
    m.activate("a");
    EXPECT_EQ(m.firstRow, 4) << "the collection comes back where it was left";
    ASSERT_EQ(m.selection.size(), 1u);
    EXPECT_EQ(m.selection[0], (ListCell{0, 6}));
    // An empty collection name asks across all collections and pairs each item's name with its
    // collection's name.
    const ListSelection all = m.selectedItems("");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (std::pair<std::string, std::string>("item6", "a")));
}

// Position 0 inserts at the front, and 99 past the end is still accepted, while an unknown
// collection returns false. Removing "item3" takes 12 items to 10, so both items with that name
// go. An empty name removes every item, and the scroll position is pulled back from 9 to 0.
TEST(ListModel, AddingAtAPositionAndRemovingByName) {
    ListModel m = tenItems(1, -1, 1, 4);
    EXPECT_TRUE(m.addItem("a", item("first"), 0));
    EXPECT_TRUE(m.addItem("a", item("item3"), 99));
    EXPECT_FALSE(m.addItem("missing", item("x"), -1));
    EXPECT_EQ(m.collections[0].items.front().name, "first");
    EXPECT_EQ(m.totalRows, 12);
    m.firstRow = m.targetRow = 9;
    m.removeItems("a", "item3");
    EXPECT_EQ(m.collections[0].items.size(), 10u);
    m.removeItems("a", "");
    EXPECT_EQ(m.totalRows, 0);
    EXPECT_EQ(m.firstRow, 0) << "the scroll position comes back inside what is left";
}

// For inactive "b", scrolling only marks item 1 and stores row 1 as its start. For active "a", row
// 8 with 4 visible rows gives first row 8 - 2 = 6. With dragging set, only the target moves to 2,
// and the list reports that it is still scrolling.
TEST(ListModel, ScrollToAnInactiveCollectionMarksItsItem) {
    ListModel m = tenItems(1, -1, 1, 4);
    m.collections.push_back({.name = "b", .startColumn = 0, .startRow = 0, .items = {item("x"), item("y")}});
    m.scrollTo("b", 0, 1, false, 40);
    EXPECT_EQ(m.collections[1].items[1].selected, 1);
    EXPECT_EQ(m.collections[1].startRow, 1);
    m.scrollTo("a", 0, 8, false, 40);
    EXPECT_EQ(m.firstRow, 6);
    EXPECT_EQ(m.selectedItem("a"), "item8");
    m.scrollTo("a", 0, 2, true, 40);
    EXPECT_TRUE(m.dragging);
    EXPECT_EQ(m.targetRow, 2);
    EXPECT_TRUE(m.isScrolling());
}

// The speed is the smallest v whose triangle number v(v+1)/2 reaches cells * cellSize. For 3 cells
// of 50, 17 * 18 / 2 = 153 is at least 150, while 16 * 17 / 2 = 136 is below it. The sign follows
// the direction, and equal cells give 0.
TEST(ListModel, GlideSpeedCoversTheDistanceWithADecayingSpeed) {
    EXPECT_EQ(glideSpeed(0, 3, 50), 17);
    EXPECT_EQ(glideSpeed(3, 0, 50), -17);
    EXPECT_EQ(glideSpeed(2, 2, 50), 0);
    for (int cells = 1; cells < 20; ++cells) {
        const int v = glideSpeed(0, cells, 37);
        EXPECT_GE(v * (v + 1) / 2, 37 * cells);
        EXPECT_LT((v - 1) * v / 2, 37 * cells);
    }
}

} // namespace
