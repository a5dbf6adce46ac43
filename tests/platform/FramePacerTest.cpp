// Frame pacing in the engine's frame end: what the frame end sleeps after each buffer swap.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FramePacer.h"

namespace {

struct Swap {
    uint64_t start, end;  // engine clock, microseconds
    uint64_t wantDelay;
};

struct Case {
    const char* name;
    int refreshHz;
    std::vector<Swap> swaps;
};

// Each frame is drawn in the given time; the next frame's swap starts after the previous delay.
const Case cases[] = {
    {"an unsynchronised 4 ms frame waits out the rest of a 60 Hz period", 60,
     {{0, 1000, 0}, {5000, 6000, 11666}, {21666, 22666, 11666}, {38332, 39332, 11666}}},
    {"an unknown refresh rate is taken as 60 Hz", 0,
     {{0, 1000, 0}, {5000, 6000, 11666}}},
    {"a 100 Hz display gets 10 ms periods", 100,
     {{0, 500, 0}, {3000, 3500, 7000}, {13000, 13500, 7000}}},
    {"a swap that blocked for the display adds nothing", 60,
     {{0, 16000, 0}, {4000, 20600, 0}, {24000, 37300, 0}}},
    {"a late frame is not slept after, and the deadline runs on", 60,
     {{0, 1000, 0}, {20000, 21000, 0}, {30000, 31000, 3332}}},
    {"a loop far behind starts a fresh deadline instead of rushing", 60,
     {{0, 1000, 0}, {100000, 101000, 0}, {105000, 106000, 11666}}},
};

TEST(FramePacer, DelaysAfterEachSwap) {
    for (const Case& c : cases) {
        Kest3::FramePacer pacer;
        for (size_t i = 0; i < c.swaps.size(); ++i)
            EXPECT_EQ(pacer.delayAfterSwap(c.swaps[i].start, c.swaps[i].end, c.refreshHz), c.swaps[i].wantDelay)
                << c.name << ", swap " << i;
    }
}

TEST(FramePacer, UnsynchronisedLoopAveragesTheRefreshRate) {
    // A loop drawing in 3 ms, sleeping what it is told: 600 frames take ten seconds.
    Kest3::FramePacer pacer;
    uint64_t now = 0;
    for (int frame = 0; frame < 601; ++frame) {
        uint64_t start = now + 2000;
        now = start + 1000;
        now += pacer.delayAfterSwap(start, now, 60);
    }
    EXPECT_NEAR(double(now), 600 * 1e6 / 60 + 3000, 1000);
}

} // namespace
