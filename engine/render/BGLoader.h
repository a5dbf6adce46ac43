#pragma once
// Shared, reference-counted resources loaded by priority on one worker thread, or at once on the
// caller's thread with LoadNow.
//
// Lock order: the loader's list mutex is never held while a resource loads; a resource's load may post
// rendering tasks to the main thread and wait for them, so the loader never holds the list mutex then.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/platform/Thread.h"
#include "engine/render/Render.h"

namespace Kest3 {

class BGLoader_base : public Thread {
public:
    // Served on the caller's thread before Request returns.
    static constexpr int32_t LoadNow = 0xFFFFFF;

    class Resource {
    public:
        virtual bool load(const std::string& name) = 0;
        virtual ~Resource() = default;

    private:
        friend class BGLoader_base;
        int32_t refCount_ = 0;  // guarded by the loader's list mutex
        int32_t state_ = 0;     // 0 queued, 1 loading, 2 done; guarded by the list mutex
        int32_t priority_ = 0;
        const std::string* name_ = nullptr;                        // key of its name-map entry
        std::multimap<int32_t, Resource*>::iterator queued_;       // valid while state_ == 0
    };

    class ResourceFactory {
    public:
        virtual Resource* create() = 0;
        virtual ~ResourceFactory() = default;
    };

    // The worker thread starts (detached) here, unless a derived loader asks to start it itself once it
    // is fully built: a worker calling into an object still under construction races with it. The
    // object is never destroyed.
    explicit BGLoader_base(bool startWorker = true);

    Resource* Request(const std::string& name, int32_t priority, ResourceFactory& factory);
    void ReleaseResource(Resource* resource);

    // Tests: whether the worker is awake, and how many resources wait in the queue.
    bool IsBusy();
    int QueuedCount();

protected:
    int32_t Run() override;

private:
    // Called and returning with mutex_ held (taken exactly once).
    void loadStep(Resource* resource);
    void eraseEntry(Resource* resource);

    SystemMutex mutex_;                                    // the list mutex
    std::unordered_map<std::string, Resource*> names_;     // guarded by mutex_; entry without resource = nullptr
    std::multimap<int32_t, Resource*> queue_;              // guarded by mutex_; key -priority
    int32_t queuedCount_ = 0;                              // guarded by mutex_
    Condition wakeUp_;
    uint8_t busy_ = 1;                                     // guarded by mutex_
};

class BGLoader_kest3 : public BGLoader_base {
public:
    // The process-wide loader, created on first use.
    static BGLoader_kest3& Instance();

    BGLoader_kest3() : BGLoader_base(false) { Start(true); }

    // The shared picture for a lower-cased file name; nullptr only if the factory fails.
    Picture* GetImage(const std::string& name, int32_t priority);
    // Clears the caller's handle and drops its reference.
    void ReleaseImage(Picture*& handle);
};

} // namespace Kest3
