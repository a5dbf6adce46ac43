#pragma once
// The render context: queues 2D sprites during a frame and draws them at its end, merging consecutive
// sprites of one image and one blend into one draw call.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Device_GL.h"

namespace Kest3 {

class RenderImage;

// Per-frame vertex memory: fixed-size blocks, 16-byte aligned allocations, all freed at the frame's end.
class FrameArena {
public:
    explicit FrameArena(size_t blockSize = 256 * 1024) : blockSize_(blockSize) {}
    // Null when the memory cannot be had.
    void* Allocate(size_t bytes);
    void Reset();

private:
    struct FreeMemory {
        void operator()(uint8_t* memory) const { std::free(memory); }
    };
    struct Block {
        std::unique_ptr<uint8_t, FreeMemory> memory;
        size_t size = 0;
    };
    size_t blockSize_;
    std::vector<Block> blocks_;   // kept between frames; oversize blocks are dropped at Reset
    size_t current_ = 0;          // index of the block being filled
    size_t used_ = 0;             // bytes used in it
};

struct SpriteItem {
    RenderImage* image;
    SpriteVertex* vertices;   // four, in the arena
    int program;
};

class CRender {
public:
    enum : uint32_t { Present = 1, ClearColour = 2, ClearDepth = 4 };

    // Prints the parameters, creates the device and its window. None when no device works.
    static std::unique_ptr<CRender> Create(const std::string& parameters, const std::string& shaderFolder);
    ~CRender();

    Device_GL& Device() { return *device_; }
    // nullptr: the screen. An aspect of 0 is computed from the target.
    void SetTarget(RenderImage* image, float aspect);
    RenderImage* Target() { return target_; }
    float Aspect() const { return aspect_; }

    // Blend numbers select draw programs; blends without one are dropped. False when not queued.
    bool QueueSprite(RenderImage* image, const SpriteVertex vertices[4], uint32_t blend);
    void QueueLine(const float from[3], const float to[3], const float fromColour[4], const float toColour[4]);
    void EndFrame(uint32_t flags);
    // The main thread destroys images still queued this frame only after the frame's draws.
    void DeferDestroy(std::shared_ptr<RenderImage> image);

private:
    explicit CRender(std::unique_ptr<Device_GL> device);
    void drawQueue();
    void drawRun(size_t first, size_t count);

    std::unique_ptr<Device_GL> device_;
    RenderImage* target_ = nullptr;
    float aspect_ = 1.0f;
    int programs_[8] = {};
    std::vector<SpriteItem> queue_;
    FrameArena arena_;
    std::vector<SpriteVertex> staging_;
    DataBuffer* quadIndices_ = nullptr;
    std::vector<float> linePoints_;
    std::vector<float> lineColours_;
    std::vector<std::shared_ptr<RenderImage>> deferred_;
};

// The context of the process-wide render facade (nullptr before render initialisation).
CRender* CurrentContext();
void SetCurrentContext(CRender* context);

} // namespace Kest3
