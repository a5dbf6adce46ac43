/*
 * Owns one device texture per image, plus a render target and a depth texture for targets, with
 * every pointer guarded by the image's mutex_. The creating methods drop or reuse the old texture,
 * ask the current context's device for a new one and publish it under the lock; destroyTexture
 * takes the pointers under the lock and deletes them outside it. ReadPixel reads a whole texture
 * back into a five-entry cache shared by all images, and the use count makes destruction wait
 * until frames no longer use the image.
 */
#include "engine/render/RenderImage.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/render/CRender.h"
#include "engine/render/Device_GL.h"

namespace Kest3 {

namespace {

// Bytes beyond this are not a picture the game ships; refusing keeps memory bounded.
constexpr int64_t MaxPictureFileBytes = int64_t(256) * 1024 * 1024;

// Five whole textures read back, least recently used replaced first. Loader threads leave the cache
// while the main thread reads it, so it has a lock of its own; it is taken after an image's mutex.
struct ReadBackCache {
    struct Entry {
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        const RenderImage* owner = nullptr;
        // 1000 puts an empty or left slot ahead of any entry read within roughly the last thousand
        // ReadPixel calls.
        int age = 1000;
    };
    std::mutex mutex;
    Entry entries[5];   // guarded by mutex
};

ReadBackCache& cache() {
    static ReadBackCache instance;
    return instance;
}

void leaveCache(const RenderImage* image) {
    ReadBackCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    for (auto& entry : c.entries) {
        if (entry.owner != image) continue;
        entry.owner = nullptr;
        entry.age = 1000;
    }
}

uint32_t pixelAt(const ReadBackCache::Entry& entry, int x, int y) {
    if (x < 0 || y < 0 || x >= entry.width || y >= entry.height) return 0;
    return entry.pixels[size_t(x) + size_t(y) * size_t(entry.width)];
}

} // namespace

RenderImage::~RenderImage() {
    std::unique_lock<SystemMutex> lock(mutex_);
    // Polls every 10 ms, letting go of the lock in between so ReleaseUses can lower the count.
    while (useCount_ > 0) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock.lock();
    }
    lock.unlock();
    destroyTexture();
}

// Device deletions may wait for the main thread; they run without the image's mutex so the main
// thread's frame end (which takes it to drop use counts) can never wait for this thread.
void RenderImage::destroyTexture() {
    // Cache entries are matched by address, so the image leaves first and a later read fetches the
    // new texture instead of the old pixels.
    leaveCache(this);
    Device_GL* device;
    RenderTarget* target;
    DeviceTexture* texture;
    DeviceTexture* depth;
    {
        SystemLock lock(mutex_);
        device = std::exchange(device_, nullptr);
        target = std::exchange(target_, nullptr);
        texture = std::exchange(texture_, nullptr);
        depth = std::exchange(depth_, nullptr);
    }
    // Every creating method sets device_ together with texture_, so no device means nothing to
    // delete.
    if (!device) return;
    if (target) device->DeleteTarget(target);
    device->DeleteTexture(texture);
    device->DeleteTexture(depth);
}

bool RenderImage::LoadFile(const std::string& path, uint32_t flags, int& width, int& height) {
    std::unique_ptr<IFile> file = GetFileSystem().Open(path, "rb");
    if (!file || !file->IsOpen()) return false;
    const int64_t size = file->GetSize();
    if (size < 0 || size > MaxPictureFileBytes) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short read fails the load; an empty file skips the read and LoadBytes then refuses it.
    if (size > 0 && file->Read(bytes.data(), uint32_t(size)) != uint32_t(size)) return false;
    // Closed here so the file is not held open during decoding.
    file.reset();
    return LoadBytes(path, bytes.data(), bytes.size(), flags, width, height);
}

bool RenderImage::LoadBytes(const std::string& name, const uint8_t* bytes, size_t size, uint32_t flags, int& width, int& height) {
    // The old texture goes first, so a failed load leaves the image without one while name_
    // already names the new file.
    destroyTexture();
    {
        SystemLock lock(mutex_);
        name_ = name;
    }
    CRender* context = CurrentContext();
    if (!context || size == 0) return false;
    Device_GL& device = context->Device();
    DeviceTexture* texture = device.LoadTexture(bytes, size, flags, name, width, height);
    if (!texture) return false;
    SystemLock lock(mutex_);
    texture_ = texture;
    device_ = &device;
    return true;
}

bool RenderImage::CreateFromPixels(int format, int width, int height, const void* pixels) {
    leaveCache(this);
    CRender* context = CurrentContext();
    if (!context) return false;
    Device_GL& device = context->Device();
    SystemLock lock(mutex_);
    name_ = "??";
    texture_ = device.CreateTexture(format, width, height, pixels, TextureNoMipmaps, texture_);
    device_ = texture_ ? &device : nullptr;
    return texture_ != nullptr;
}

bool RenderImage::CreateTarget(int width, int height) {
    destroyTexture();
    CRender* context = CurrentContext();
    if (!context || width <= 0 || height <= 0) return false;
    Device_GL& device = context->Device();
    int textureWidth = 0, textureHeight = 0;
    // The device chooses the texture's size, which can differ from the width and height the target
    // gets below.
    device.TargetTextureSize(width, height, textureWidth, textureHeight);
    DeviceTexture* texture = device.CreateTexture(256, textureWidth, textureHeight, nullptr, TextureNoMipmaps, nullptr);
    DeviceTexture* depth = device.CreateTexture(130, textureWidth, textureHeight, nullptr, TextureNoMipmaps, nullptr);
    DeviceTexture* colour[4] = {texture, nullptr, nullptr, nullptr};
    RenderTarget* target = texture ? device.CreateTarget(width, height, colour, depth) : nullptr;
    // The image keeps no texture after a failure, since destroyTexture already ran.
    if (!target) {
        device.DeleteTexture(texture);
        device.DeleteTexture(depth);
        return false;
    }
    SystemLock lock(mutex_);
    name_ = "??";
    device_ = &device;
    texture_ = texture;
    depth_ = depth;
    target_ = target;
    return true;
}

bool RenderImage::IsValid() {
    SystemLock lock(mutex_);
    return texture_ != nullptr;
}

// The texture's size, which for a target can differ from the size requested.
void RenderImage::TextureSize(int& width, int& height) {
    SystemLock lock(mutex_);
    width = texture_ ? texture_->width : 0;
    height = texture_ ? texture_->height : 0;
}

uint32_t RenderImage::ReadPixel(int x, int y) {
    SystemLock lock(mutex_);
    if (!texture_ || !device_) return 0;
    ReadBackCache& c = cache();
    std::lock_guard<std::mutex> cacheLock(c.mutex);
    ReadBackCache::Entry* oldest = &c.entries[0];
    for (auto& entry : c.entries) {
        // Every read ages all entries and picks the oldest slot; on a fresh cache all reach 1001
        // and the tie keeps entries[0].
        ++entry.age;
        if (entry.age > oldest->age) oldest = &entry;
    }
    for (auto& entry : c.entries) {
        if (entry.owner != this) continue;
        entry.age = 0;
        return pixelAt(entry, x, y);
    }
    // A miss reads the whole texture into the oldest slot, replacing whatever image held it.
    if (!device_->ReadTexture(texture_, oldest->pixels)) return 0;
    oldest->width = texture_->width;
    oldest->height = texture_->height;
    oldest->owner = this;
    oldest->age = 0;
    return pixelAt(*oldest, x, y);
}

void RenderImage::AddUses(int count) {
    SystemLock lock(mutex_);
    useCount_ += count;
}

void RenderImage::ReleaseUses(int count) {
    SystemLock lock(mutex_);
    useCount_ -= count;
}

int RenderImage::UseCount() {
    SystemLock lock(mutex_);
    return useCount_;
}

} // namespace Kest3
