/*
 * Loads shared resources by name, counting references, either on the worker thread in priority
 * order or at once on the caller's thread for LoadNow. Request finds or creates the entry under
 * the list mutex, and loadStep drops that mutex while a resource loads. A resource is deleted when
 * its count falls to zero once it is done, either in ReleaseResource or at the end of its load.
 * BGLoader_kest3 wraps this for pictures through one process-wide instance.
 */
#include "engine/render/BGLoader.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "engine/render/CRender.h"

namespace Kest3 {

namespace {

// The picture handed to the game is the resource itself, so releasing the handle finds the resource.
class ImageResource : public BGLoader_base::Resource, public Picture {
public:
    bool load(const std::string& name) override { return Load(name); }
};

class ImageFactory : public BGLoader_base::ResourceFactory {
public:
    BGLoader_base::Resource* create() override { return new ImageResource; }
};

// The main thread may be the one that has to run the loader's upload task.
void runRenderTasksIfOwner() {
    // Running the device's pending tasks here lets a waiting main thread serve the upload tasks a
    // worker's load is waiting for.
    CRender* context = CurrentContext();
    if (context && context->Device().IsOwnerThread()) context->Device().RunPendingTasks();
}

} // namespace

BGLoader_base::BGLoader_base(bool startWorker) {
    if (startWorker) Start(true);
}

void BGLoader_base::eraseEntry(Resource* resource) {
    // The name is dropped from the map before the resource goes away, so a later request creates a
    // new one.
    if (resource->name_) names_.erase(*resource->name_);
    resource->name_ = nullptr;
}

BGLoader_base::Resource* BGLoader_base::Request(const std::string& name, int32_t priority, ResourceFactory& factory) {
    std::unique_lock<SystemMutex> lock(mutex_);
    // Inserts an empty entry first, so the lookup and the creation use the same map slot.
    auto entry = names_.try_emplace(name, nullptr).first;
    Resource* resource = entry->second;
    if (resource) {
        // Taken first: the reference keeps the resource alive while this thread waits for the worker.
        ++resource->refCount_;
        if (priority == LoadNow) {
            // Another thread is loading it: the lock is given up while waiting, so that load can
            // take it back, and in the meantime render tasks are run and the thread sleeps 10 ms.
            while (resource->state_ == 1) {
                lock.unlock();
                runRenderTasksIfOwner();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                lock.lock();
            }
            // Still queued: it leaves the queue and loads here instead of waiting for the worker.
            if (resource->state_ == 0) {
                queue_.erase(resource->queued_);
                --queuedCount_;
                resource->state_ = 1;
                loadStep(resource);
            }
        }
        return resource;
    }
    resource = factory.create();
    if (!resource) {
        // The empty entry is removed, so a failed factory leaves no name behind.
        names_.erase(entry);
        return nullptr;
    }
    entry->second = resource;
    resource->priority_ = priority;
    resource->name_ = &entry->first;
    resource->refCount_ = 1;
    if (priority == LoadNow) {
        resource->state_ = 1;
        loadStep(resource);
        return resource;
    }
    const bool wasEmpty = queue_.empty();
    // The key is the negated priority, so the highest priority comes first: priority 5 (key -5)
    // loads before priority 1 (key -1).
    resource->queued_ = queue_.emplace(-priority, resource);
    resource->state_ = 0;
    ++queuedCount_;
    // The worker only waits when the queue is empty, so only the first queued item needs to wake
    // it.
    if (wasEmpty) wakeUp_.Signal();
    return resource;
}

void BGLoader_base::ReleaseResource(Resource* resource) {
    if (!resource) return;
    SystemLock lock(mutex_);
    --resource->refCount_;
    // Queued or loading resources are not deleted here; loadStep deletes them when their count is
    // zero.
    if (resource->state_ == 2 && resource->refCount_ <= 0) {
        eraseEntry(resource);
        delete resource;
    }
}

void BGLoader_base::loadStep(Resource* resource) {
    if (resource->refCount_ <= 0) {
        std::printf("Refcnt is zero, ignoring load request\n");
        eraseEntry(resource);
        delete resource;
        return;
    }
    // Copied under the lock, so the load gets its own string while the lock is released.
    const std::string name = *resource->name_;
    mutex_.unlock();
    const bool loaded = resource->load(name);
    if (!loaded) std::printf("BGLoad failed, what to do now?\n");
    mutex_.lock();
    if (loaded) std::printf("Loaded successfully\n");
    // Marked done even on failure, so LoadNow waiters stop waiting.
    resource->state_ = 2;
    if (resource->refCount_ <= 0) {
        std::printf("But the reference count dropped to zero :(\n");
        eraseEntry(resource);
        // The lock is released during the delete and taken again, so loadStep still returns with
        // it held.
        mutex_.unlock();
        delete resource;
        mutex_.lock();
    }
}

// Runs forever with the lock held except while it waits or a resource loads; busy_ is 0 only while
// it waits.
int32_t BGLoader_base::Run() {
    LowerCurrentThreadPriority();
    mutex_.lock();
    for (;;) {
        if (queue_.empty()) {
            std::printf("BGLoader thread sleeping...\n");
            busy_ = 0;
            while (queue_.empty()) wakeUp_.Wait(mutex_);
            busy_ = 1;
            continue;
        }
        Resource* resource = queue_.begin()->second;
        queue_.erase(queue_.begin());
        --queuedCount_;
        std::printf("BGLoading %s\n", resource->name_->c_str());
        resource->state_ = 1;
        loadStep(resource);
    }
}

bool BGLoader_base::IsBusy() {
    SystemLock lock(mutex_);
    return busy_ != 0;
}

int BGLoader_base::QueuedCount() {
    SystemLock lock(mutex_);
    return queuedCount_;
}

BGLoader_kest3& BGLoader_kest3::Instance() {
    // Allocated and never deleted, so the worker thread never sees a destroyed loader.
    static BGLoader_kest3* instance = new BGLoader_kest3;
    return *instance;
}

Picture* BGLoader_kest3::GetImage(const std::string& name, int32_t priority) {
    static ImageFactory factory;
    // The factory only makes ImageResource objects, so the cast holds; the return converts it to
    // its Picture part.
    auto* resource = static_cast<ImageResource*>(Request(name, priority, factory));
    return resource;
}

void BGLoader_kest3::ReleaseImage(Picture*& handle) {
    Picture* picture = std::exchange(handle, nullptr);
    if (!picture) return;
    // The Picture pointer is cast back to the ImageResource it came from, which also gives its
    // Resource part.
    ReleaseResource(static_cast<ImageResource*>(picture));
}

} // namespace Kest3
