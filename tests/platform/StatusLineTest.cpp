// The frame-rate caption's timing and text.
#include "engine/platform/StatusLine.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using Kest3::FrameCounters;
using Kest3::StatusLine;

TEST(StatusLine, RefreshesAfterThirtyFramesAndTenMilliseconds) {
    StatusLine line;
    FrameCounters counters{12, 3, 400};
    std::string caption;
    // 29 frames 1 ms apart: not yet.
    for (int i = 0; i < 29; ++i) ASSERT_FALSE(line.Frame(1000 * i, counters, caption)) << i;
    // The 30th frame, 29 ms after the first: 30 frames in 29 000 us.
    ASSERT_TRUE(line.Frame(29000, counters, caption));
    EXPECT_EQ(caption, "kest2l - 1034 fps [966 us] / 12 dips / 3 subdips / 400 tris / 0 0 0 30");
    std::regex shape(R"(kest2l - \d+ fps \[\d+ us\] / \d+ dips / \d+ subdips / \d+ tris / 0 0 0 \d+)");
    EXPECT_TRUE(std::regex_match(caption, shape));
}

TEST(StatusLine, ManyFastFramesWaitForTenMilliseconds) {
    StatusLine line;
    std::string caption;
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(line.Frame(100, {}, caption)) << i;
    ASSERT_TRUE(line.Frame(10101, {}, caption));
    EXPECT_EQ(caption, "kest2l - 10098 fps [99 us] / 0 dips / 0 subdips / 0 tris / 0 0 0 101");
    // The interval restarts: the next caption needs 30 more frames.
    for (int i = 0; i < 29; ++i) ASSERT_FALSE(line.Frame(20000 + i * 1000, {}, caption)) << i;
    EXPECT_TRUE(line.Frame(60000, {}, caption));
}

} // namespace
