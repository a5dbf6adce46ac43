// The input pipeline without a window: device events in, polled state out.
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using namespace Kest3;

// Stands in for the render device's screen target, whose size the pump reads.
class FixedScreen : public IWindowOwner {
public:
    // Holds a fixed client size; the scaling test below builds a 0x0 one to stand for a minimised
    // window.
    FixedScreen(int w, int h) : w_(w), h_(h) {}
    void ReopenWindow() override {}
    void ClientResized(int, int) override {}
    // UpdateScreenSize reads the size through this override, and clicks are scaled from that size
    // into logical pixels.
    void ScreenTargetSize(int& w, int& h) override {
        w = w_;
        h = h_;
    }

private:
    int w_, h_;
};

// Each test starts from cleared input state, with a 1280x960 client mapped onto a 1024x768 logical
// screen, so positions scale by 0.8 on both axes.
class InputPipeline : public ::testing::Test {
protected:
    // Order matters: the reset clears global state left by earlier tests, and the owner must be
    // set before UpdateScreenSize asks it for the client size.
    void SetUp() override {
        ResetInputForTesting();
        SetWindowOwner(&screen_);
        SetLogicalSize(1024, 768);
        UpdateScreenSize();
    }
    // The owner pointer is cleared because screen_ dies with the fixture; the reset keeps this
    // test's events out of the next test.
    void TearDown() override {
        SetWindowOwner(nullptr);
        ResetInputForTesting();
    }
    // Key and character events carry their code in x, and the wheel carries its amount in y;
    // buttons is the single button that changed, not the whole held mask.
    void Queue(int32_t kind, uint64_t time, int32_t x = 0, int32_t y = 0, uint8_t buttons = 0) {
        DeviceEvent e;
        e.kind = kind;
        e.time = time;
        e.x = x;
        e.y = y;
        e.buttons = buttons;
        QueueDeviceEvent(e);
    }
    FixedScreen screen_{1280, 960};
};

// 640 * 1024 / 1280 = 512 and 480 * 768 / 960 = 384.
TEST_F(InputPipeline, ClickIsScaledFromTheClientToLogicalPixels) {
    Queue(DeviceButtonDown, 10, 640, 480, 1);
    UpdateInput(10);
    EXPECT_EQ(MouseX(0), 512);
    EXPECT_EQ(MouseY(0), 384);
    EXPECT_EQ(MouseButtons(0), 1);
}

// The polled mask is built from single-button events: pressing 1 then 2 gives 3, and releasing 1
// leaves 2, while the previous frame's copy still shows 3.
TEST_F(InputPipeline, ReleasingLeftKeepsRightAndThePreviousFrameKeepsBoth) {
    Queue(DeviceButtonDown, 1, 10, 10, 1);
    UpdateInput(1);
    Queue(DeviceButtonDown, 2, 10, 10, 2);
    UpdateInput(2);
    EXPECT_EQ(MouseButtons(0), 3);
    Queue(DeviceButtonUp, 3, 10, 10, 1);
    UpdateInput(3);
    EXPECT_EQ(MouseButtons(0), 2);
    EXPECT_EQ(MouseButtonsPrev(0), 3);
}

// What one frame's polled state shows of the pointer.
struct Seen {
    // Current and previous button masks of pointer 0, with its current logical position.
    uint8_t buttons, buttonsPrev;
    int16_t x, y;
    bool operator==(const Seen&) const = default;
};
// Snapshot of pointer 0 after one UpdateInput.
Seen seen() { return {MouseButtons(0), MouseButtonsPrev(0), MouseX(0), MouseY(0)}; }
// Lets gtest print a mismatched frame list readably when the comparison fails.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{buttons " << int(s.buttons) << ", prev " << int(s.buttonsPrev) << ", at " << s.x << "," << s.y << "}";
}

// Everything reaches one pump, as from a touchpad tap or a slow frame; each press and release must
// still be seen by a frame of its own, where it happened. Window 1280x960 -> logical 1024x768.
TEST_F(InputPipeline, EveryPressAndReleaseOfOnePumpIsSeenByAFrameOfItsOwnWhereItHappened) {
    // frames lists the snapshot expected after each successive UpdateInput(100), one entry per
    // frame.
    struct Case {
        const char* name;
        std::vector<DeviceEvent> events;
        std::vector<Seen> frames;
    };
    const Case cases[] = {
        {"press and release",
         {{.kind = DeviceButtonDown, .time = 1, .x = 640, .y = 480, .buttons = 1},
          {.kind = DeviceButtonUp, .time = 2, .x = 640, .y = 480, .buttons = 1}},
         {{1, 0, 512, 384}, {0, 1, 512, 384}, {0, 0, 512, 384}}},
        {"release, then a long move",
         {{.kind = DeviceButtonDown, .time = 1, .x = 100, .y = 100, .buttons = 1},
          {.kind = DeviceButtonUp, .time = 2, .x = 100, .y = 100, .buttons = 1},
          {.kind = DevicePointerMoved, .time = 3, .x = 700, .y = 500},
          {.kind = DevicePointerMoved, .time = 4, .x = 1200, .y = 900}},
         {{1, 0, 80, 80}, {0, 1, 80, 80}, {0, 0, 960, 720}}},
        {"move, press, move while held, release",
         {{.kind = DevicePointerMoved, .time = 1, .x = 50, .y = 50},
          {.kind = DeviceButtonDown, .time = 2, .x = 100, .y = 100, .buttons = 1},
          {.kind = DevicePointerMoved, .time = 3, .x = 200, .y = 200},
          {.kind = DeviceButtonUp, .time = 4, .x = 200, .y = 200, .buttons = 1}},
         {{1, 0, 80, 80}, {0, 1, 160, 160}, {0, 0, 160, 160}}},
        {"two clicks",
         {{.kind = DeviceButtonDown, .time = 1, .x = 100, .y = 100, .buttons = 1},
          {.kind = DeviceButtonUp, .time = 2, .x = 100, .y = 100, .buttons = 1},
          {.kind = DeviceButtonDown, .time = 3, .x = 1000, .y = 100, .buttons = 2},
          {.kind = DeviceButtonUp, .time = 4, .x = 1000, .y = 100, .buttons = 2}},
         {{1, 0, 80, 80}, {0, 1, 80, 80}, {2, 0, 800, 80}, {0, 2, 800, 80}, {0, 0, 800, 80}}},
    };
    // The fixture resets only once per test, so each case resets again; the owner set in SetUp
    // stays, keeping the 0.8 scale.
    for (const Case& c : cases) {
        ResetInputForTesting();
        for (const DeviceEvent& e : c.events) QueueDeviceEvent(e);
        std::vector<Seen> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Every event is stamped at or before 100, so none is held back by its time; any
            // spread over frames comes from the pump keeping each press and release on a frame of
            // its own. In the move-while-held case the early move to 50,50 is overtaken by the
            // press at 100 (80 logical), and the release frame shows 200 scaled to 160.
            UpdateInput(100);
            frames.push_back(seen());
        }
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

// Code 16 is the generic shift of the key table, so shift, S and A form a chord that shows down
// together in the first frame, while A's release in the same pump waits for the second.
TEST_F(InputPipeline, KeyTappedInOnePumpIsSeenDownThenUpAndAChordArrivesTogether) {
    Queue(DeviceKeyDown, 1, 16);
    Queue(DeviceKeyDown, 1, 'S');
    Queue(DeviceKeyDown, 1, 'A');
    Queue(DeviceCharacter, 1, 'a');
    Queue(DeviceKeyUp, 2, 'A');
    UpdateInput(10);
    EXPECT_EQ(KeyState(16), 1);
    EXPECT_EQ(KeyState('S'), 1);
    EXPECT_EQ(KeyState('A'), 1);
    UpdateInput(10);
    EXPECT_EQ(KeyState('A'), 0);
    EXPECT_EQ(KeyStatePrev('A'), 1);
    // The typed character reaches the character buffer whatever frame the key edges land on.
    EXPECT_EQ(PopChar(), uint32_t('a'));
}

// Frames half a second apart see the two clicks' presses a second apart; the press times they read
// are the events' own, 80 ms apart, so the pair is still a double click.
TEST_F(InputPipeline, TwoQuickClicksKeepTheirOwnTimesHoweverSlowTheFrames) {
    // Event times are microseconds; MouseTimeMillis reports milliseconds, so 1000 * ms reads back
    // as 1000.
    const uint64_t ms = 1000;
    Queue(DeviceButtonDown, 1000 * ms, 640, 480, 1);
    Queue(DeviceButtonUp, 1040 * ms, 640, 480, 1);
    Queue(DeviceButtonDown, 1080 * ms, 640, 480, 1);
    Queue(DeviceButtonUp, 1120 * ms, 640, 480, 1);
    std::vector<int64_t> pressTimes;
    // Updates come at 1200, 1700, 2200 ms and so on, all after every event, so the frames see
    // press, release, press, release, nothing; a press is the frame whose mask is 1 and whose
    // previous mask is 0.
    for (uint64_t frame = 0; frame < 5; ++frame) {
        UpdateInput((1200 + 500 * frame) * ms);
        if (MouseButtons(0) == 1 && MouseButtonsPrev(0) == 0) pressTimes.push_back(MouseTimeMillis(0));
    }
    EXPECT_EQ(pressTimes, (std::vector<int64_t>{1000, 1080}));
}

// A flood of clicks must not leave the input ever further behind: at most a few presses and releases
// wait for frames of their own, and the newest survive.
TEST_F(InputPipeline, AFloodOfClicksLeavesOnlyAFewWaiting) {
    // Two hundred button edges stamped at time 1, then one key press queued behind them.
    for (int i = 0; i < 100; ++i) {
        Queue(DeviceButtonDown, 1, 10 * i, 0, 1);
        Queue(DeviceButtonUp, 1, 10 * i, 0, 1);
    }
    Queue(DeviceKeyDown, 1, 'Q');
    int frames = 1;
    UpdateInput(1);
    // Counts frames until the key press behind the flood shows; the bound of 100 keeps a failing
    // pump from looping forever.
    while (KeyState('Q') == 0 && frames < 100) {
        UpdateInput(1);
        ++frames;
    }
    EXPECT_LE(frames, 12);
    // Every event is taken off the device queue in the first pumps, even those whose edges are
    // dropped.
    EXPECT_EQ(DeviceEventsForTesting().Unread(), 0u);
}

// The client's right edge, 1280, maps to the logical right edge, 1024; the relative values scale
// by the same factor on both axes here, 50 to 192 and -100 to -384.
TEST(InputConversion, MotionCarriesRelativeMovementInLogicalPixels) {
    DeviceEvent e;
    e.kind = DevicePointerMoved;
    e.time = 7;
    e.x = 1280;
    e.y = 0;
    e.dx = 50.0f;   // a quarter of the client height
    e.dy = -100.0f;
    // The running button mask and the last position are passed by reference, so a conversion can
    // update them for the next event.
    uint8_t mask = 4;
    int16_t lastX = 0, lastY = 0;
    InputEvent out;
    // The same client and logical sizes as the fixture, passed directly rather than read from a
    // window owner.
    ASSERT_TRUE(ConvertDeviceEvent(e, ScaleSizes{1280, 960, 1024, 768}, mask, lastX, lastY, out));
    EXPECT_EQ(out.kind, InputMouse);
    EXPECT_EQ(out.time, 7u);
    EXPECT_EQ(out.x, 1024);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.xrel, 192);
    EXPECT_EQ(out.yrel, -384);
    EXPECT_EQ(out.buttons, 4);  // motion leaves the running mask alone
    EXPECT_EQ(mask, 4);
}

// Relative movements of plus and minus 1e9 saturate at the int16 limits instead of wrapping.
TEST(InputConversion, WildMotionIsClampedToTheFieldsRange) {
    DeviceEvent e;
    e.kind = DevicePointerMoved;
    e.dx = 1e9f;
    e.dy = -1e9f;
    uint8_t mask = 0;
    int16_t lastX = 0, lastY = 0;
    InputEvent out;
    ASSERT_TRUE(ConvertDeviceEvent(e, ScaleSizes{1280, 960, 1024, 768}, mask, lastX, lastY, out));
    EXPECT_EQ(out.xrel, 32767);
    EXPECT_EQ(out.yrel, -32768);
}

// Twenty-five characters 'a' to 'y' are queued; the buffer keeps twenty, so 'a' to 'e' are lost,
// 'f' to 'y' pop in order, and an empty buffer pops 0.
TEST_F(InputPipeline, TwentyFiveTypedCharactersKeepTheLastTwentyOldestFirst) {
    for (int i = 0; i < 25; ++i) Queue(DeviceCharacter, 1, 'a' + i);
    UpdateInput(1);
    for (int i = 5; i < 25; ++i) EXPECT_EQ(PopChar(), static_cast<uint32_t>('a' + i));
    EXPECT_EQ(PopChar(), 0u);
}

// Code 13 is enter in the key table; the previous copy lags the current array by one update.
TEST_F(InputPipeline, KeyArrayFollowsPressAndReleaseWithAPreviousCopy) {
    Queue(DeviceKeyDown, 1, 13);
    UpdateInput(1);
    EXPECT_EQ(KeyState(13), 1);
    EXPECT_EQ(KeyStatePrev(13), 0);
    Queue(DeviceKeyUp, 2, 13);
    UpdateInput(2);
    EXPECT_EQ(KeyState(13), 0);
    EXPECT_EQ(KeyStatePrev(13), 1);
}

// An event stamped exactly at the update time is applied: the key stamped 50 shows after
// UpdateInput(50).
TEST_F(InputPipeline, EventsStampedAfterTheUpdateTimeWaitForTheNextUpdate) {
    Queue(DeviceKeyDown, 5, 65);
    Queue(DeviceKeyDown, 50, 66);
    UpdateInput(10);
    EXPECT_EQ(KeyState(65), 1);
    EXPECT_EQ(KeyState(66), 0);
    UpdateInput(50);
    EXPECT_EQ(KeyState(66), 1);
}

// None of these touch the key array or the character buffer, yet all are taken off the device
// queue.
TEST_F(InputPipeline, EventsThatMakeNoInputAreDropped) {
    Queue(DeviceWheel, 1, 0, 120);
    Queue(DeviceResized, 1, 800, 600);
    Queue(DeviceQuit, 1);
    Queue(DeviceKeyDown, 1, 0);  // a key the table does not know
    Queue(DeviceKeyDown, 1, 300);  // beyond the key array
    UpdateInput(1);
    EXPECT_EQ(DeviceEventsForTesting().Unread(), 0u);
    EXPECT_EQ(KeyState(0), 0);
    EXPECT_EQ(PopChar(), 0u);
}

// 255 is the last valid key index; every getter returns 0 for a code or pointer outside its range
// rather than failing.
TEST_F(InputPipeline, GettersAreZeroOutsideTheirRanges) {
    Queue(DeviceButtonDown, 1, 640, 480, 1);
    Queue(DeviceKeyDown, 1, 255);
    UpdateInput(1);
    EXPECT_EQ(KeyState(255), 1);
    for (int code : {-1, 256, 300, -100000}) {
        EXPECT_EQ(KeyState(code), 0) << code;
        EXPECT_EQ(KeyStatePrev(code), 0) << code;
    }
    for (int pointer : {-1, 16, 1000}) {
        EXPECT_EQ(MouseButtons(pointer), 0) << pointer;
        EXPECT_EQ(MouseButtonsPrev(pointer), 0) << pointer;
        EXPECT_EQ(MouseX(pointer), 0) << pointer;
        EXPECT_EQ(MouseY(pointer), 0) << pointer;
        EXPECT_EQ(MouseXPrev(pointer), 0) << pointer;
        EXPECT_EQ(MouseYPrev(pointer), 0) << pointer;
    }
    EXPECT_EQ(MouseButtons(15), 0);  // reserved, never filled
}

// Not a fixture test, so it sets up and tears down the global input state itself, clearing the
// owner before its local screens go out of scope.
TEST(InputScaling, ZeroSizedScreenKeepsTheLastPosition) {
    ResetInputForTesting();
    FixedScreen screen(1280, 960);
    SetWindowOwner(&screen);
    SetLogicalSize(1024, 768);
    UpdateScreenSize();
    DeviceEvent e;
    e.kind = DeviceButtonDown;
    e.time = 1;
    e.x = 640;
    e.y = 480;
    e.buttons = 1;
    QueueDeviceEvent(e);
    UpdateInput(1);

    // With a 0x0 client no scale can be computed: the release still clears the button, but the
    // position stays at the last scaled 512,384.
    FixedScreen minimised(0, 0);
    SetWindowOwner(&minimised);
    UpdateScreenSize();
    e.kind = DeviceButtonUp;
    e.x = 10;
    e.y = 10;
    QueueDeviceEvent(e);
    UpdateInput(2);
    EXPECT_EQ(MouseX(0), 512);
    EXPECT_EQ(MouseY(0), 384);
    EXPECT_EQ(MouseButtons(0), 0);
    SetWindowOwner(nullptr);
    ResetInputForTesting();
}

// Twenty pushes, then twelve pops: read count 12.
TEST(DeviceEventQueue, ReadEntriesAreDroppedOnlyOnceMoreThanHalfWasRead) {
    DeviceEventQueue q;
    DeviceEvent e;
    for (int i = 0; i < 20; ++i) {
        e.x = i;
        q.Push(e);
    }
    // A push compacts when twice the read count exceeds the stored count (the new entry included) + 5.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(q.Pop(e));
    e.x = 20;
    q.Push(e);
    // On this push 2 * 12 = 24 is not above 21 + 5 = 26, so nothing was compacted.
    EXPECT_EQ(q.StoredForTesting(), 21u);
    ASSERT_TRUE(q.Pop(e));
    EXPECT_EQ(e.x, 12);
    ASSERT_TRUE(q.Pop(e));  // 14 read of 21
    e.x = 21;
    q.Push(e);  // 28 > 27: compacts
    // Compaction drops the fourteen read entries and restarts the read index at 0, leaving entries
    // 14 to 21.
    EXPECT_EQ(q.ReadIndexForTesting(), 0u);
    EXPECT_EQ(q.StoredForTesting(), 8u);
    std::vector<int> rest;
    while (q.Pop(e)) rest.push_back(e.x);
    EXPECT_EQ(rest, (std::vector<int>{14, 15, 16, 17, 18, 19, 20, 21}));
}

} // namespace
