#pragma once
#include <cstdint>
#include <mutex>
#include <thread>
#include <condition_variable>

namespace Kest3 {

// Engine locks are re-entrant: code holding one may call code that takes it again.
using SystemMutex = std::recursive_mutex;
using SystemLock = std::lock_guard<std::recursive_mutex>;

class PlatformThread {
public:
    virtual ~PlatformThread() = default;

protected:
    std::thread handle_;  // empty when not started or detached
};

// A worker thread. Start(detached=true) lets the thread delete its own object when Run returns.
class Thread : public PlatformThread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() override;

    void Start(bool detached);
    int32_t Join();  // waits for the thread and returns Run's result

    bool IsRunning();
    bool IsStarted();

protected:
    virtual int32_t ThreadMain();
    virtual int32_t Run() = 0;
    // Lowers the calling thread's priority (below normal); failures are ignored.
    static void LowerCurrentThreadPriority();

private:
    SystemMutex mutex_;
    uint8_t running_ = 0;   // guarded by mutex_
    uint8_t started_ = 0;   // guarded by mutex_
    uint8_t detached_ = 0;  // guarded by mutex_
    int32_t result_ = 0;    // written by the thread before it ends, read after join
};

// Signal wakes one thread already waiting; a signal with no waiter is lost. No broadcast.
// Waiters re-test their predicate in a loop: two signals that reach one waiter before it wakes leave a
// permit behind for the next Wait. countLock_ and permitLock_ are never held together.
class Condition {
public:
    void Signal();
    // The caller holds `mutex` (exactly once); it is released while waiting and taken again after.
    void Wait(SystemMutex& mutex);

private:
    std::mutex countLock_;
    int32_t waiters_ = 0;  // guarded by countLock_
    std::mutex permitLock_;
    std::condition_variable permitReady_;
    int64_t permits_ = 0;  // guarded by permitLock_
};

} // namespace Kest3
