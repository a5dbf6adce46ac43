// Frame pacing in the engine's frame end: what the frame end sleeps after each buffer swap, on a clock
// of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/FramePacer.h"

namespace {

constexpr uint64_t kPeriod60 = 1000000 / 60;

struct Swap {
    uint64_t end;  // engine clock, microseconds
    uint64_t wantDelay;
};

struct Case {
    const char* name;
    int refreshHz;
    int swapInterval;
    std::vector<Swap> swaps;
};

const Case cases[] = {
    {"an unsynchronised 4 ms frame waits out the rest of a 60 Hz period", 60, 0,
     {{1000, 0}, {6000, 11666}, {22666, 11666}, {39332, 11666}}},
    {"an unknown refresh rate is taken as 60 Hz", 0, 0, {{1000, 0}, {6000, 11666}}},
    {"a 100 Hz display gets 10 ms periods", 100, 0, {{500, 0}, {3500, 7000}, {13500, 7000}}},
    {"a long swap of a slow renderer is still followed by the rest of the period", 60, 1,
     {{14000, 0}, {28000, 2666}, {44666, 2666}}},
    {"a late frame is not slept after, and the deadline runs on", 60, 0, {{1000, 0}, {21000, 0}, {31000, 3332}}},
    {"a loop far behind starts a fresh deadline instead of rushing", 60, 0,
     {{1000, 0}, {101000, 0}, {106000, 11666}}},
};

TEST(FramePacer, DelaysAfterEachSwap) {
    for (const Case& c : cases) {
        Kest3::FramePacer pacer;
        for (size_t i = 0; i < c.swaps.size(); ++i)
            EXPECT_EQ(pacer.delayAfterSwap({.end = c.swaps[i].end, .refreshHz = c.refreshHz, .swapInterval = c.swapInterval}),
                      c.swaps[i].wantDelay)
                << c.name << ", swap " << i;
    }
}

// A frame loop on the test's clock: each frame works, swaps (waiting for the next vertical blank when the
// display synchronises), then sleeps what the pacer says.
struct Display {
    int reportedHz = 60;
    int swapInterval = 0;       // what the driver says
    uint64_t blankPeriod = 0;   // 0: the swap does not wait for the display
    uint64_t swapCost = 0;      // time the swap itself takes
};

struct LoopRun {
    std::vector<uint64_t> delays;
    std::vector<uint64_t> intervals;  // swap end to swap end, from the first frame the pacer could space
    uint64_t elapsed = 0;
    bool trusted = false;
};

LoopRun runLoop(const Display& display, uint64_t work, int frames) {
    Kest3::FramePacer pacer;
    LoopRun run;
    uint64_t now = 0, lastEnd = 0;
    for (int frame = 0; frame < frames; ++frame) {
        now += work + display.swapCost;
        if (display.blankPeriod) now = (now + display.blankPeriod - 1) / display.blankPeriod * display.blankPeriod;
        if (frame > 1) run.intervals.push_back(now - lastEnd);
        lastEnd = now;
        const uint64_t delay =
            pacer.delayAfterSwap({.end = now, .refreshHz = display.reportedHz, .swapInterval = display.swapInterval});
        run.delays.push_back(delay);
        now += delay;
    }
    run.elapsed = lastEnd;
    run.trusted = pacer.vsyncTrusted();
    return run;
}

double meanInterval(const LoopRun& run) {
    uint64_t sum = 0;
    for (uint64_t i : run.intervals) sum += i;
    return double(sum) / double(run.intervals.size());
}

TEST(FramePacer, LoopsThatDoNotWaitForTheDisplayRunAtItsRate) {
    struct LoopCase {
        const char* name;
        Display display;
        uint64_t work;
    };
    const LoopCase loops[] = {
        {"no vsync, 3 ms frames", {.swapInterval = 0}, 3000},
        {"the driver claims a swap interval but does not wait", {.swapInterval = 1}, 3000},
        {"a slow software swap of 10 ms after 4 ms of work", {.swapInterval = 1, .swapCost = 10000}, 4000},
        {"frames of almost a period on their own", {.swapInterval = 1, .swapCost = 1000}, 14500},
    };
    // A loop whose frames take nearly a period on their own, under a driver that claims to synchronise,
    // looks like a display pacing it: it may run up to a thirty-second of a period short, no more.
    const uint64_t least = kPeriod60 - kPeriod60 / 32;
    for (const LoopCase& c : loops) {
        const LoopRun run = runLoop(c.display, c.work, 601);
        EXPECT_LE(meanInterval(run), double(kPeriod60) + 2.0) << c.name;
        EXPECT_GE(*std::min_element(run.intervals.begin(), run.intervals.end()), least) << c.name;
    }
}

TEST(FramePacer, RealVsyncAddsNothing) {
    const LoopRun run = runLoop({.swapInterval = 1, .blankPeriod = kPeriod60}, 5000, 300);
    EXPECT_TRUE(run.trusted);
    EXPECT_EQ(*std::max_element(run.delays.begin(), run.delays.end()), 0u);
    for (uint64_t interval : run.intervals) EXPECT_EQ(interval, kPeriod60);
}

TEST(FramePacer, FramesLongerThanAPeriodAddNothing) {
    for (int swapInterval : {0, 1}) {
        const LoopRun run = runLoop({.swapInterval = swapInterval}, 25000, 100);
        EXPECT_EQ(*std::max_element(run.delays.begin(), run.delays.end()), 0u) << "swap interval " << swapInterval;
    }
}

// A display a little faster than the whole number it reports (60.6 Hz shown as 60): once its swaps are
// trusted the deadline follows them, so the loop never misses a blank because of an old count; without
// the driver's word the running deadline drifts ahead and frames are dropped.
TEST(FramePacer, TrustedVsyncFollowsADisplayFasterThanReported) {
    const uint64_t blank = 16500, work = 12000;
    const LoopRun trusted = runLoop({.swapInterval = 1, .blankPeriod = blank}, work, 600);
    EXPECT_TRUE(trusted.trusted);
    for (size_t i = 20; i < trusted.intervals.size(); ++i) ASSERT_EQ(trusted.intervals[i], blank) << "frame " << i;

    const LoopRun counted = runLoop({.swapInterval = 0, .blankPeriod = blank}, work, 600);
    EXPECT_FALSE(counted.trusted);
    EXPECT_GT(*std::max_element(counted.intervals.begin(), counted.intervals.end()), blank);
}

} // namespace
