#include "engine/platform/Thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <system_error>

namespace Kest3 {

Thread::~Thread() {
    if (!detached_) {
        // Waits for a thread that is still inside its end-of-thread bookkeeping.
        SystemLock hold(mutex_);
    }
    // Owners join their threads; one that ended without a Join is reaped here so the object never
    // dies holding a joinable thread.
    if (handle_.joinable()) handle_.join();
}

void Thread::Start(bool detached) {
    SystemLock hold(mutex_);
    detached_ = detached ? 1 : 0;
    running_ = 1;
    // The new thread's bookkeeping needs mutex_, so it cannot finish (or delete this object) before
    // this function has released it.
    try {
        handle_ = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error& error) {
        // Out of threads or memory for a stack: this thread simply never runs, as on a system that
        // refuses to create it; the process carries on.
        running_ = 0;
        static std::atomic<bool> told{false};
        if (!told.exchange(true)) std::printf("warning: a thread could not be started: %s\n", error.what());
        return;
    }
    if (detached) handle_.detach();
    started_ = 1;
}

int32_t Thread::ThreadMain() {
    int32_t result = Run();
    result_ = result;
    bool selfDestroy;
    {
        SystemLock hold(mutex_);
        running_ = 0;
        selfDestroy = detached_ != 0;
        if (selfDestroy) started_ = 0;
    }
    if (selfDestroy) delete this;
    return result;
}

int32_t Thread::Join() {
    if (handle_.joinable()) handle_.join();
    {
        SystemLock hold(mutex_);
        started_ = 0;
    }
    return result_;
}

bool Thread::IsRunning() {
    SystemLock hold(mutex_);
    return running_ != 0;
}

bool Thread::IsStarted() {
    SystemLock hold(mutex_);
    return started_ != 0;
}

void Thread::LowerCurrentThreadPriority() {
    // Linux keeps a nice value per thread; 5 sits below normal like the loader's Windows priority.
    // An unprivileged process may be refused, which only costs smoothness.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
}

void Condition::Signal() {
    bool someoneWaits;
    {
        std::lock_guard<std::mutex> hold(countLock_);
        someoneWaits = waiters_ > 0;
    }
    if (!someoneWaits) return;
    {
        std::lock_guard<std::mutex> hold(permitLock_);
        ++permits_;
    }
    permitReady_.notify_one();
}

void Condition::Wait(SystemMutex& mutex) {
    {
        std::lock_guard<std::mutex> hold(countLock_);
        ++waiters_;
    }
    // Counted as a waiter before the caller's mutex is let go: a producer that changes the work
    // under that mutex and then signals cannot miss this thread, and the permit waits for it.
    mutex.unlock();
    {
        std::unique_lock<std::mutex> hold(permitLock_);
        permitReady_.wait(hold, [this] { return permits_ > 0; });
        --permits_;
    }
    {
        std::lock_guard<std::mutex> hold(countLock_);
        --waiters_;
    }
    mutex.lock();
}

} // namespace Kest3
