/*
 * Checks the platform clock, logging, stdio, random-number and exit helpers, one behaviour per
 * test. The clock tests swap the time source through InjectedClock, so readings follow a counter
 * the test sets by hand, and then put the real source back. Tests that close standard output, kill
 * themselves or end the process run in a child through runInChild. Those tests judge only the
 * child's captured output, exit flag and status.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Exit.h"
#include "engine/platform/Log.h"
#include "engine/platform/Rand.h"
#include "support/CaptureStdout.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

// The injected counter is in nanoseconds. kSecond / 60 = 16666666 ns reads as 16666 microseconds,
// 16 ms and 0 ticks, and 1000 ns more reads as 16667 microseconds and 1 tick.
constexpr uint64_t kSecond = 1000000000ull;

// Feeds the clock a counter the test moves by hand, and restores the real one afterwards.
class InjectedClock {
public:
    explicit InjectedClock(uint64_t start) : now_(start) {
        // The lambda captures this, so the object must stay alive and in place while it is
        // installed; the destructor uninstalls it.
        Kest3::SetClockSourceForTesting([this] { return now_; });
    }
    ~InjectedClock() { Kest3::SetClockSourceForTesting(nullptr); }
    void set(uint64_t nanoseconds) { now_ = nanoseconds; }

private:
    uint64_t now_;
};

TEST(Clock, ReadingsCountFromTheFirstOne) {
    struct Case {
        const char* name;
        uint64_t sinceFirstNs;
        uint64_t micros;
        int64_t millis;
        int64_t ticks60;
    };
    const Case cases[] = {
        {"first reading", 0, 0, 0, 0},
        {"under a microsecond", 999, 0, 0, 0},
        {"1.5 microseconds", 1500, 1, 0, 0},
        {"just under one tick", kSecond / 60, 16666, 16, 0},
        {"one tick", kSecond / 60 + 1000, 16667, 16, 1},
        {"one second", kSecond, 1000000, 1000, 60},
        {"just under six hours", 6 * 3600 * kSecond - 1, 21599999999, 21599999, 1295999},
        {"six hours and a bit", 6 * 3600 * kSecond + 2500, 21600000002, 21600000, 1296000},
        {"a hundred days", 100ull * 86400 * kSecond + 7000, 8640000000007, 8640000000, 518400000},
    };
    // Bases up to 2^62 check that readings are taken relative to the first reading. 2^62 plus a
    // hundred days in nanoseconds (8.64e15) still fits in 64 bits.
    for (uint64_t base : {uint64_t{0}, uint64_t{123456789012345}, uint64_t{1} << 62}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " from base " << base);
            InjectedClock clock(base + 777);  // the first reading takes this as the base...
            // Each newly installed source makes its first reading the new zero, so every case
            // starts at 0.
            ASSERT_EQ(Kest3::TimeMicros(), 0u);
            clock.set(base + 777 + c.sinceFirstNs);  // ...whatever the counter's absolute value
            EXPECT_EQ(Kest3::TimeMicros(), c.micros);
            EXPECT_EQ(Kest3::TimeMillis(), c.millis);
            EXPECT_EQ(Kest3::TimeTicks60(), c.ticks60);
        }
    }
}

// With the real source restored, readings must start within a minute and advance by at least the
// 20 ms slept. They must not go backwards after a zero sleep.
TEST(Clock, RealClockStartsNearZeroAndFollowsSleeps) {
    Kest3::SetClockSourceForTesting(nullptr);
    uint64_t first = Kest3::TimeMicros();
    EXPECT_LT(first, 60u * 1000000u);
    uint64_t before = Kest3::TimeMicros();
    Kest3::SleepMs(20);
    uint64_t after = Kest3::TimeMicros();
    EXPECT_GE(after - before, 20000u);
    Kest3::SleepMs(0);
    EXPECT_GE(Kest3::TimeMicros(), after);
}

// The cut counts the whole formatted text. "[" plus 1021 characters plus "]" is exactly 1023 and
// is kept whole. For 2000 characters only "[" and 1022 of them survive, the closing bracket is
// lost, and the newline is still added.
TEST(Log, WritesOneLineCutAt1023Characters) {
    struct Case {
        const char* name;
        std::string argument;
        std::string want;
    };
    const Case cases[] = {
        {"short", "abc", "[abc]\n"},
        {"empty", "", "[]\n"},
        {"exactly fits", std::string(1021, 'y'), "[" + std::string(1021, 'y') + "]\n"},
        {"2000 characters", std::string(2000, 'x'), "[" + std::string(1022, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qftest::CaptureStdout out;
        Kest3::Log("[%s]", c.argument.c_str());
        EXPECT_EQ(out.text(), c.want);
    }
}

TEST(Log, FormatsLikePrintfAndCopiesToStandardError) {
    // Runs in a child because it closes standard output. The captured text shows the printf-style
    // expansion and the added newline.
    qftest::ChildResult result = qftest::runInChild([] {
        ::close(STDOUT_FILENO);  // only the copy on standard error reaches the pipe
        Kest3::Log("%d-%s-%.2f", 5, "ab", 1.5);
        return 0;
    });
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.output, "5-ab-1.50\n");
}

// SIGKILL ends the child without any flushing. Both lines arriving means InitPlatformStdio made
// standard output hand over each line as it is written.
TEST(Stdio, LinesReachAPipeEvenIfTheProcessDiesRightAfter) {
    qftest::ChildResult result = qftest::runInChild([] {
        Kest3::InitPlatformStdio();
        std::printf("first line\n");
        std::printf("second line\n");
        ::raise(SIGKILL);  // no chance to flush a full buffer
        return 0;
    });
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.output, "first line\nsecond line\n");
}

TEST(Rand, FollowsTheClassicGeneratorInRange) {
    Kest3::SRand(1);
    // The first ten values after SRand(1) are fixed. The range check then needs both 0 and 32767
    // within 200000 draws, and reseeding with 99 must repeat the first value.
    const int firstValues[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int want : firstValues) EXPECT_EQ(Kest3::Rand(), want);

    Kest3::SRand(12345);
    int low = 32767, high = 0;
    for (int i = 0; i < 200000; ++i) {
        int value = Kest3::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);

    Kest3::SRand(99);
    int a = Kest3::Rand();
    Kest3::SRand(99);
    EXPECT_EQ(Kest3::Rand(), a);
}

// The parent never changes this, so each child starts at 0, and "hook 1;" shows the hook ran
// exactly once.
int hookRuns = 0;

TEST(ExitProcess, EndsWithTheCodeAfterFlushingAndRunningTheHookOnce) {
    struct Case {
        const char* name;
        int code;
        bool hook;
    };
    const Case cases[] = {{"status 0 with hook", 0, true}, {"status 1 without hook", 1, false},
                          {"status 7 with hook", 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qftest::TempDir dir;
        std::string side = dir.str() + "/side.txt";
        // Two threads call ExitProcess at once. The expected output shows the hook once, after the
        // text that had no newline. The fputs data left in stdio's buffer must reach the side
        // file.
        qftest::ChildResult result = qftest::runInChild([&]() -> int {
            // A static destructor that must not run: _exit skips them.
            static struct Noisy {
                ~Noisy() { std::printf("static destructor ran\n"); }
            } noisy;
            if (c.hook) {
                Kest3::SetExitHook([] {
                    ++hookRuns;
                    std::printf("hook %d;", hookRuns);
                });
            }
            FILE* file = std::fopen(side.c_str(), "w");
            std::fputs("pending data", file);  // left in stdio's buffer
            std::printf("no newline;");
            std::thread other([&] { Kest3::ExitProcess(c.code); });
            Kest3::ExitProcess(c.code);
        });
        ASSERT_TRUE(result.exited) << result.output;
        EXPECT_EQ(result.status, c.code);
        EXPECT_EQ(result.output, c.hook ? "no newline;hook 1;" : "no newline;");
        EXPECT_EQ(qftest::readFile(side), "pending data");
    }
}

} // namespace
