#pragma once
// The render context's image: one texture (or render target) with a use count of queued draws and a
// pixel read-back through a small process-wide cache.
#include <cstdint>
#include <string>

#include "engine/platform/Thread.h"

namespace Kest3 {

class Device_GL;
struct DeviceTexture;
struct RenderTarget;

class RenderImage {
public:
    RenderImage() = default;
    // Waits until no queued draw uses the image (the main thread hands such images to the context to
    // destroy after the frame instead, see CRender::DeferDestroy).
    ~RenderImage();
    RenderImage(const RenderImage&) = delete;
    RenderImage& operator=(const RenderImage&) = delete;

    bool LoadFile(const std::string& path, uint32_t flags, int& width, int& height);
    bool LoadBytes(const std::string& name, const uint8_t* bytes, size_t size, uint32_t flags, int& width, int& height);
    bool CreateFromPixels(int format, int width, int height, const void* pixels);
    bool CreateTarget(int width, int height);

    bool IsValid();
    void TextureSize(int& width, int& height);
    // x from the left, y from the bottom of the texture; 0 outside it or without a texture.
    uint32_t ReadPixel(int x, int y);

    void AddUses(int count);
    void ReleaseUses(int count);
    int UseCount();
    DeviceTexture* Texture() { return texture_; }
    RenderTarget* Target() { return target_; }

private:
    void destroyTexture();

    SystemMutex mutex_;
    std::string name_ = "??";            // guarded by mutex_
    Device_GL* device_ = nullptr;        // guarded by mutex_
    int useCount_ = 0;                   // guarded by mutex_
    RenderTarget* target_ = nullptr;     // guarded by mutex_
    DeviceTexture* texture_ = nullptr;   // guarded by mutex_
    DeviceTexture* depth_ = nullptr;     // guarded by mutex_
};

} // namespace Kest3
