// The interface's arithmetic without a window: pane slides, the hint meter, the to-find list and the
// inventory's slot layout.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ShellGlobals.h"
#include "game/scene/HintMeter.h"
#include "game/scene/InterfacePane.h"
#include "game/scene/Inventory.h"
#include "game/scene/ToFindList.h"

namespace {

using RUV::HintMeter;
using RUV::InterfacePane;

// Each case starts a pane of distance 200 sliding down at 1000 ms and reads offset at 1000 +
// elapsed; offset also moves the state on, so a finished slide shows in state right after the
// call. The cases imply a slide of about 250 ms: 125 ms gives half of 200 and 251 ms ends it. A
// limit shortens the travel: hidden with limit 40 sits at 200 - 40 = 160, and halfway in it is at
// 80.
TEST(InterfacePaneTest, OffsetFollowsTheSlideAndStopsAtTheLimit) {
    struct Case {
        const char* name;
        int state;
        int limit;
        int64_t elapsed;
        int wantOffset;
        int wantState;
    };
    const Case cases[] = {
        {"shown", InterfacePane::Shown, 0, 0, 0, InterfacePane::Shown},
        {"hidden", InterfacePane::Hidden, 0, 0, 200, InterfacePane::Hidden},
        {"hidden with limit", InterfacePane::Hidden, 40, 0, 160, InterfacePane::Hidden},
        {"sliding out halfway", InterfacePane::SlidingOut, 0, 125, 100, InterfacePane::SlidingOut},
        {"sliding out done", InterfacePane::SlidingOut, 0, 251, 200, InterfacePane::Hidden},
        {"sliding in halfway", InterfacePane::SlidingIn, 0, 125, 100, InterfacePane::SlidingIn},
        {"sliding in with limit", InterfacePane::SlidingIn, 40, 125, 80, InterfacePane::SlidingIn},
        {"sliding in done", InterfacePane::SlidingIn, 0, 251, 0, InterfacePane::Shown},
    };
    for (const Case& c : cases) {
        InterfacePane pane;
        pane.direction = InterfacePane::Down;
        pane.distance = 200;
        pane.limit[InterfacePane::Down] = c.limit;
        pane.state = c.state;
        pane.startMs = 1000;
        EXPECT_EQ(pane.offset(1000 + c.elapsed), c.wantOffset) << c.name;
        EXPECT_EQ(pane.state, c.wantState) << c.name;
    }
}

// slideIn needs an unlocked hidden pane; once it returns true the pane is sliding in, so a second
// slideIn fails, and so does slideOut, which needs a shown pane.
TEST(InterfacePaneTest, LockedOrMovingPanesRefuseToSlide) {
    InterfacePane pane;
    pane.state = InterfacePane::Hidden;
    pane.locked = true;
    EXPECT_FALSE(pane.slideIn(0));
    pane.locked = false;
    EXPECT_TRUE(pane.slideIn(0));
    EXPECT_FALSE(pane.slideIn(10)) << "already sliding in";
    EXPECT_FALSE(pane.slideOut(10)) << "not shown yet";
}

TEST(InterfacePaneTest, PlacementMovesByDirectionAndFades) {
    struct Case {
        int direction, dx, dy, alpha;
    };
    // placeInPane(direction, 50, 255): directions 1 to 4 move by 50 left, down, right and up, and
    // 5 keeps the place and lowers alpha to 255 - 50 = 205.
    const Case cases[] = {{1, -50, 0, 255}, {2, 0, 50, 255}, {3, 50, 0, 255}, {4, 0, -50, 255}, {5, 0, 0, 205}};
    for (const Case& c : cases) {
        const RUV::PanePlacement p = RUV::placeInPane(c.direction, 50, 255);
        EXPECT_EQ(p.dx, c.dx) << c.direction;
        EXPECT_EQ(p.dy, c.dy) << c.direction;
        EXPECT_EQ(p.alpha, c.alpha) << c.direction;
    }
    // An unknown word falls back to the given default, here 4.
    EXPECT_EQ(InterfacePane::directionFromWord("left", 4), 1);
    EXPECT_EQ(InterfacePane::directionFromWord("sideways", 4), 4);
}

// The charge base is a global, so it is cleared before and after each test to keep tests from
// seeing each other's charge; startIfUnset treats 0 as a base not yet set.
class HintMeterTest : public ::testing::Test {
protected:
    void SetUp() override { RUV::HintChargeBase() = 0; }
    void TearDown() override { RUV::HintChargeBase() = 0; }
    // A meter at `percent` charge at time `now`.
    void chargeTo(int percent) { meter.set(percent, now); }
    HintMeter meter;
    // A time far past zero, so a charge base of 0 or 1 lies well in the past.
    int64_t now = 1000000;
};

TEST_F(HintMeterTest, RefillsOverAMinuteAndStartsOnce) {
    // Charge grows linearly from the base at 100 percent per 60 s: 30000 ms gives 50, and 600000
    // ms stays capped at 100.
    HintMeter::startIfUnset(now);
    EXPECT_EQ(meter.charge(now), 0);
    EXPECT_EQ(meter.charge(now + 30000), 50);
    EXPECT_EQ(meter.charge(now + 600000), 100);
    HintMeter::startIfUnset(now + 5000);
    EXPECT_EQ(RUV::HintChargeBase(), now) << "an existing charge base is kept";
}

TEST_F(HintMeterTest, PercentageArithmeticStaysWithinTheMeter) {
    struct Case {
        const char* name;
        int start;
        char op;
        int percent;
        int want;
    };
    // Each case sets the start charge at now, applies one operation and expects the result clamped
    // to 0..100, so 90 + 30 gives 100 and 10 - 30 gives 0.
    const Case cases[] = {
        {"add", 20, '+', 30, 50},       {"add past full", 90, '+', 30, 100}, {"subtract", 80, '-', 30, 50},
        {"subtract below empty", 10, '-', 30, 0}, {"set", 10, '=', 75, 75}, {"set beyond", 10, '=', 150, 100},
    };
    for (const Case& c : cases) {
        chargeTo(c.start);
        if (c.op == '+') meter.add(c.percent, now);
        if (c.op == '-') meter.subtract(c.percent, now);
        if (c.op == '=') meter.set(c.percent, now);
        EXPECT_EQ(meter.charge(now), c.want) << c.name;
    }
}

TEST_F(HintMeterTest, AHintAfterALongWaitLeavesExactlyHalf) {
    // With the base far back the charge is capped at 100, and subtracting 50 starts from that cap
    // rather than from the longer time elapsed, leaving exactly 50.
    RUV::HintChargeBase() = 1;  // charged an hour ago
    ASSERT_EQ(meter.charge(now), 100);
    meter.subtract(50, now);
    EXPECT_EQ(meter.charge(now), 50);
}

TEST_F(HintMeterTest, APendingRequestFreezesTheChargeAndIsRefunded) {
    // While a request is pending the charge stays where it was at the request; after refund it
    // grows again from the refund time, so 6000 ms later it is 50 + 10 = 60.
    chargeTo(50);
    meter.request(now);
    meter.request(now + 100);
    EXPECT_EQ(meter.requestTime(), now) << "a second request does not replace the first";
    EXPECT_EQ(meter.charge(now + 6000), 50) << "time spent on the request does not charge";
    meter.refund(now + 6000);
    EXPECT_FALSE(meter.requested());
    EXPECT_EQ(meter.charge(now + 6000), 50);
    EXPECT_EQ(meter.charge(now + 12000), 60);
}

// Stand-ins for scene objects: the list only compares their addresses.
const RUV::SceneObject* object(int n) {
    return reinterpret_cast<const RUV::SceneObject*>(uintptr_t(0x1000 + 16 * n));
}

// Ungrouped names are listed once and a repeat is refused; grouped names share one entry and each
// object adds to the count, so a shell plus two coins gives 2 entries and a total of 3.
TEST(ToFindListTest, GroupsGatherAndRepeatedNamesAreNotCounted) {
    RUV::ToFindList list;
    EXPECT_TRUE(list.add(object(1), "shell", false, u"Shell"));
    EXPECT_FALSE(list.add(object(2), "shell", false, u"Shell")) << "an ungrouped repeat is ignored";
    EXPECT_TRUE(list.add(object(3), "coins", true, u"Coins"));
    EXPECT_TRUE(list.add(object(4), "coins", true, u"Coins"));
    EXPECT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.total(), 3);
    EXPECT_EQ(list.remaining(), 3);

    // A grouped entry stays Listed until its last object is removed, then starts Leaving; removed
    // at 100 ms, it is still there at 200 ms and gone by 400 ms, so the fade lasts between 100 and
    // 300 ms.
    EXPECT_TRUE(list.remove(object(3), 100));
    EXPECT_EQ(list.entries()[1].state, RUV::ToFindList::Listed) << "one coin is still to find";
    EXPECT_TRUE(list.remove(object(4), 100));
    EXPECT_EQ(list.entries()[1].state, RUV::ToFindList::Leaving);
    EXPECT_FALSE(list.remove(object(2), 100)) << "the ignored repeat was never listed";
    EXPECT_EQ(list.remaining(), 1);
    list.prune(200);
    EXPECT_EQ(list.entries().size(), 2u) << "still fading out";
    list.prune(400);
    EXPECT_EQ(list.entries().size(), 1u);
    // With only the shell left, a search starting at index 5, past the end, still yields entry 0;
    // resetCounter then brings the total down to the 1 entry left.
    EXPECT_EQ(list.nextListed(5), 0);
    list.resetCounter();
    EXPECT_EQ(list.total(), 1);
}

TEST(ToFindListTest, ShuffleKeepsEveryEntry) {
    RUV::ToFindList list;
    for (int i = 0; i < 6; ++i)
        list.add(object(i), "n" + std::to_string(i), false, u"");
    list.shuffle();
    std::set<std::string> names;
    for (const auto& e : list.entries())
        names.insert(e.name);
    EXPECT_EQ(names.size(), 6u);
    // Shuffling an empty list is allowed, and nextListed on it reports -1.
    RUV::ToFindList empty;
    empty.shuffle();
    EXPECT_EQ(empty.nextListed(0), -1);
}

// The second value of a slot is its x, and slots may be added in any order. Only the lowest- and
// highest-numbered slots place items: position k runs linearly between them in steps of their
// distance divided by the slot count minus one. Three slots from 100 to 300 give 100 + k * 100
// whatever slot 2's own x; slots 2 at 100 and 4 at 500 give 100 + 1 * 400 = 500.
TEST(InventoryTest, ItemsSpreadFromTheLowestSlotToTheHighest) {
    struct Case {
        const char* name;
        std::vector<RUV::Inventory::Slot> slots;
        double k;
        int wantX;
    };
    const Case cases[] = {
        {"first of three", {{1, 100, 0, 50, 50}, {2, 0, 0, 0, 0}, {3, 300, 0, 50, 50}}, 0, 100},
        {"middle of three", {{1, 100, 0, 50, 50}, {3, 300, 0, 50, 50}, {2, 0, 0, 0, 0}}, 1, 200},
        {"last of three", {{3, 300, 0, 50, 50}, {1, 100, 0, 50, 50}, {2, 0, 0, 0, 0}}, 2, 300},
        {"half a step", {{1, 100, 0, 50, 50}, {2, 0, 0, 0, 0}, {3, 300, 0, 50, 50}}, 0.5, 150},
        {"a single slot holds every item", {{1, 40, 0, 50, 50}}, 0, 40},
        {"no slot 1: from the lowest number", {{4, 500, 0, 50, 50}, {2, 100, 0, 50, 50}}, 1, 500},
    };
    for (const Case& c : cases) {
        RUV::Inventory inventory;
        for (const auto& s : c.slots)
            inventory.addSlot(s);
        int x = -1, y = -1;
        inventory.slotPosition(c.k, x, y);
        EXPECT_EQ(x, c.wantX) << c.name;
    }
}

// Two slots, numbered 2 and 3, show three items, so the page can step once: a step takes 250 ms,
// half done at 125, and afterwards offset 1 shows the last two items.
TEST(InventoryTest, PagingSelectionAndUses) {
    RUV::Inventory inventory;
    inventory.addSlot({2, 0, 0, 10, 10});
    inventory.addSlot({3, 10, 0, 10, 10});
    auto* key = reinterpret_cast<RUV::SceneObject*>(uintptr_t(0x100));
    auto* rope = reinterpret_cast<RUV::SceneObject*>(uintptr_t(0x200));
    auto* lamp = reinterpret_cast<RUV::SceneObject*>(uintptr_t(0x300));
    EXPECT_TRUE(inventory.add(key, u"Key", 1));
    EXPECT_FALSE(inventory.add(key, u"Key", 1)) << "one entry per item";
    inventory.add(rope, u"Rope", 2);
    inventory.add(lamp, u"Lamp", 1);

    EXPECT_FALSE(inventory.canStep(-1));
    EXPECT_TRUE(inventory.step(1, 0));
    EXPECT_FALSE(inventory.step(1, 100)) << "a step is running";
    EXPECT_DOUBLE_EQ(inventory.shownOffset(125), 0.5);
    EXPECT_DOUBLE_EQ(inventory.shownOffset(300), 1.0);
    EXPECT_FALSE(inventory.canStep(1)) << "the last page is shown";

    // The lowest slot, 2, shows the entry at page offset 1, which is the rope.
    EXPECT_TRUE(inventory.selectSlot(2)) << "the lowest slot shows the entry at the page offset";
    EXPECT_EQ(inventory.selectedEntry()->element, rope);
    // The rope was added with 2 uses: the first consume only spends a use, the second removes it,
    // clears the selection and pulls the page back to 0, since two items now fit the two slots.
    EXPECT_EQ(inventory.consumeSelected(), nullptr) << "the rope has a second use";
    EXPECT_EQ(inventory.consumeSelected(), rope);
    EXPECT_EQ(inventory.selected(), -1);
    EXPECT_FALSE(inventory.holds(rope));
    EXPECT_EQ(inventory.pageOffset(), 0) << "the page moves back to stay filled";
    // There is no slot 7, so nothing is selected.
    EXPECT_FALSE(inventory.selectSlot(7));
}

} // namespace
