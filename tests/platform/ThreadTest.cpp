/*
 * Tests the engine's threading primitives. Condition's Signal wakes one waiter per call and is
 * lost when no thread waits. SystemMutex is reentrant. For the Thread base class, Join returns
 * Run's result, the running flag follows Run, and a detached object deletes itself. The Waiters
 * helper parks threads on one condition and counts, under its mutex, how many entered Wait and how
 * many woke. eventually polls with a time limit, so a broken primitive fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "engine/platform/Thread.h"

namespace {

using namespace std::chrono_literals;
using Kest3::Condition;
using Kest3::SystemLock;
using Kest3::SystemMutex;

// Waits (bounded, so a broken primitive fails instead of hanging) until `done` holds.
template <typename Predicate>
bool eventually(Predicate done, std::chrono::milliseconds limit = 5000ms) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // done is checked before the deadline, with 1 ms sleeps between checks, so a condition met
        // just before the limit still counts.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Threads that each wait once on a shared condition, the way engine workers wait for work.
class Waiters {
public:
    explicit Waiters(int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                SystemLock hold(mutex_);
                ++entered_;
                condition_.Wait(mutex_);
                // Wait takes the mutex back before returning, so this increment is also made under
                // the lock.
                ++woken_;
            });
        }
    }
    ~Waiters() {
        // Let every thread go so the test never leaves one blocked.
        while (woken() < static_cast<int>(threads_.size())) {
            condition_.Signal();
            std::this_thread::sleep_for(1ms);
        }
        for (auto& thread : threads_) thread.join();
    }
    // True once every thread is inside Wait: each counts itself under the mutex, which Wait only
    // lets go after the thread is registered as a waiter.
    bool allWaiting() {
        SystemLock hold(mutex_);
        return entered_ == static_cast<int>(threads_.size());
    }
    int woken() {
        SystemLock hold(mutex_);
        return woken_;
    }
    Condition& condition() { return condition_; }

private:
    SystemMutex mutex_;
    Condition condition_;
    int entered_ = 0;  // guarded by mutex_
    int woken_ = 0;    // guarded by mutex_
    std::vector<std::thread> threads_;
};

TEST(Condition, SignalWithNoWaiterIsLost) {
    Condition condition;
    condition.Signal();
    condition.Signal();
    Waiters waiter(1);
    ASSERT_TRUE(eventually([&] { return waiter.allWaiting(); }));
    // Gives any stored signal 100 ms to wake the waiter before concluding it was lost.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(waiter.woken(), 0) << "an earlier signal woke a later waiter";
    waiter.condition().Signal();
    EXPECT_TRUE(eventually([&] { return waiter.woken() == 1; }));
}

TEST(Condition, EachSignalWakesOneWaiter) {
    struct Case {
        int waiters;
        int signals;
        int woken;
    };
    // For example {3, 2, 2}: three waiters and two signals leave exactly one still waiting until
    // the destructor releases it.
    const Case cases[] = {{2, 1, 1}, {2, 2, 2}, {3, 2, 2}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waiters << " waiters, " << c.signals << " signals");
        Waiters waiters(c.waiters);
        ASSERT_TRUE(eventually([&] { return waiters.allWaiting(); }));
        for (int i = 0; i < c.signals; ++i) waiters.condition().Signal();
        EXPECT_TRUE(eventually([&] { return waiters.woken() == c.woken; }, 2000ms));
        // After the expected count is reached, a further pause catches any extra wake-up a signal
        // should not cause.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(waiters.woken(), c.woken);
    }
}

TEST(Condition, WorkListHandOffLosesNoItem) {
    // The engine's pattern: consumers re-test the list in a loop; the producer appends and signals.
    SystemMutex mutex;
    Condition condition;
    std::deque<int> work;   // guarded by mutex
    bool finished = false;  // guarded by mutex
    std::atomic<long> sum{0};
    std::vector<std::thread> consumers;
    for (int i = 0; i < 2; ++i) {
        consumers.emplace_back([&] {
            SystemLock hold(mutex);
            for (;;) {
                while (work.empty() && !finished) condition.Wait(mutex);
                // A consumer returns only once finished is set and the list is empty, so every
                // item pushed before finished is taken.
                if (work.empty()) return;
                sum += work.front();
                work.pop_front();
            }
        });
    }
    const int kItems = 2000;
    for (int i = 1; i <= kItems; ++i) {
        {
            SystemLock hold(mutex);
            work.push_back(i);
        }
        // A signal sent while no consumer waits is lost, but consumers test the list before
        // waiting, so no item is stranded.
        condition.Signal();
    }
    {
        SystemLock hold(mutex);
        finished = true;
    }
    // Wake anyone still parked so both consumers see the end.
    std::atomic<bool> joined{false};
    // Once finished is set, no more items will be signalled, so a consumer still in Wait would
    // never see the end without these repeated signals.
    std::thread waker([&] {
        while (!joined) {
            condition.Signal();
            std::this_thread::sleep_for(1ms);
        }
    });
    for (auto& consumer : consumers) consumer.join();
    joined = true;
    waker.join();
    // 1 + 2 + ... + 2000 = 2000 * 2001 / 2 = 2001000, so any lost or repeated item changes the
    // sum.
    EXPECT_EQ(sum.load(), long(kItems) * (kItems + 1) / 2);
}

class ValueThread : public Kest3::Thread {
public:
    explicit ValueThread(int32_t value) : value_(value) {}

protected:
    int32_t Run() override { return value_; }

private:
    int32_t value_;
};

// INT32_MAX checks that the full 32-bit value survives the round trip. IsStarted is true from
// Start until Join.
TEST(Thread, JoinReturnsWhatRunReturned) {
    const int32_t values[] = {0, 42, -7, INT32_MAX};
    for (int32_t value : values) {
        ValueThread thread(value);
        EXPECT_FALSE(thread.IsStarted());
        thread.Start(false);
        EXPECT_TRUE(thread.IsStarted());
        EXPECT_EQ(thread.Join(), value);
        EXPECT_FALSE(thread.IsStarted());
        EXPECT_FALSE(thread.IsRunning());
    }
}

TEST(Thread, EndedButUnjoinedThreadIsReapedWhenItsObjectGoes) {
    // Owners join; one whose thread has ended without a Join must not bring the process down when
    // the object is destroyed.
    for (int i = 0; i < 3; ++i) {
        ValueThread thread(i);
        thread.Start(false);
        // Run has returned but Join is never called; the object is destroyed at the end of each
        // iteration.
        ASSERT_TRUE(eventually([&] { return !thread.IsRunning(); }));
    }
    SUCCEED();
}

// These counters are globals because the detached objects delete themselves and cannot be
// inspected afterwards.
std::atomic<int> destroyed{0};
std::atomic<int> ran{0};

class SelfDeletingThread : public Kest3::Thread {
public:
    explicit SelfDeletingThread(std::atomic<bool>* gate) : gate_(gate) {}
    ~SelfDeletingThread() override { ++destroyed; }

protected:
    int32_t Run() override {
        while (gate_ && !gate_->load()) std::this_thread::sleep_for(1ms);
        ++ran;
        return 5;
    }

private:
    std::atomic<bool>* gate_;
};

TEST(Thread, DetachedThreadDestroysItsObjectAfterRun) {
    destroyed = 0;
    ran = 0;
    std::atomic<bool> gate{false};
    // The test never deletes these objects: Start(true) detaches, and each object's destruction
    // after Run is counted in destroyed.
    for (int i = 0; i < 5; ++i) (new SelfDeletingThread(&gate))->Start(true);
    std::this_thread::sleep_for(50ms);
    // The gate keeps every Run looping, so after 50 ms none may have been destroyed.
    EXPECT_EQ(destroyed.load(), 0) << "destroyed while Run was still working";
    gate = true;
    EXPECT_TRUE(eventually([] { return destroyed.load() == 5; }));
    EXPECT_EQ(ran.load(), 5);
}

TEST(Thread, RunningFlagFollowsRun) {
    class Gated : public Kest3::Thread {
    public:
        std::atomic<bool> release{false};

    protected:
        int32_t Run() override {
            while (!release) std::this_thread::sleep_for(1ms);
            return 1;
        }
    } thread;
    thread.Start(false);
    // Run cannot return before release is set, so the flag must already read as running.
    EXPECT_TRUE(thread.IsRunning());
    thread.release = true;
    EXPECT_TRUE(eventually([&] { return !thread.IsRunning(); }));
    // IsStarted stays true after Run ends and until Join.
    EXPECT_TRUE(thread.IsStarted());
    EXPECT_EQ(thread.Join(), 1);
}

TEST(Thread, LoweredPriorityAppliesToTheCallingThreadOnly) {
    class Lowering : public Kest3::Thread {
    public:
        int niceInside = -100;

    protected:
        int32_t Run() override {
            LowerCurrentThreadPriority();
            niceInside = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            return 0;
        }
    } thread;
    int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    thread.Start(false);
    thread.Join();
    // The exact value 5 is checked only when the starting nice value was at most 5.
    if (before <= 5) {
        EXPECT_EQ(thread.niceInside, 5);
    }
    // gettid gives this thread's own id, so this reads the test thread's own value, which must be
    // unchanged.
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before);
}

TEST(SystemMutex, IsReentrantAndExcludesOtherThreads) {
    SystemMutex mutex;
    mutex.lock();
    // Two locks are now held, so it takes two unlocks before another thread can lock the mutex.
    ASSERT_TRUE(mutex.try_lock());  // the same thread takes it again
    bool otherGotIt = true;
    // A successful try_lock is undone at once, so a finished thread never keeps the mutex.
    std::thread([&] { otherGotIt = mutex.try_lock(); if (otherGotIt) mutex.unlock(); }).join();
    EXPECT_FALSE(otherGotIt);
    mutex.unlock();
    std::thread([&] { otherGotIt = mutex.try_lock(); if (otherGotIt) mutex.unlock(); }).join();
    EXPECT_FALSE(otherGotIt) << "one unlock of two released the mutex";
    mutex.unlock();
    std::thread([&] { otherGotIt = mutex.try_lock(); if (otherGotIt) mutex.unlock(); }).join();
    EXPECT_TRUE(otherGotIt);
}

} // namespace
