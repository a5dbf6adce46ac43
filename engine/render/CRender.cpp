/*
 * Queues 2D sprites and debug lines during a frame and draws them in EndFrame. QueueSprite copies
 * each sprite's four vertices into a per-frame arena and takes one use on its image. drawQueue
 * cuts the queue into runs of one image and one program, and drawRun draws each run with one call
 * through a single shared quad index buffer. EndFrame draws lines, then sprites, then releases the
 * uses, presents or clears, and finally empties the queue, resets the arena, drops deferred images
 * and returns to the screen. FrameArena hands out 16-byte aligned pieces of blocks that Reset
 * makes reusable for the next frame.
 */
#include "engine/render/CRender.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/RenderImage.h"
#include "engine/render/TexelExact.h"

namespace Kest3 {

namespace {

// 16-bit indices reach 65536 vertices: longer runs are split.
constexpr int MaxQuadsPerDraw = 16384;

// Indexed by blend number. A null entry leaves programs_ at 0 for that blend, so QueueSprite
// refuses blend 6.
const char* const BlendPrograms[8] = {"main2d_fill", "main2d", "main2d_add", "main2d_mul",
                                      "main2d_mul2", "main2d_composite", nullptr, "main2d_add_alpha"};

CRender* currentContext = nullptr;

} // namespace

CRender* CurrentContext() { return currentContext; }
void SetCurrentContext(CRender* context) { currentContext = context; }

// ---- FrameArena -------------------------------------------------------------------------------

void* FrameArena::Allocate(size_t bytes) {
    // Rounds up to a multiple of 16 so every piece stays 16-byte aligned: a request of 40 bytes
    // takes 48.
    bytes = (bytes + 15) & ~size_t(15);
    if (!blocks_.empty() && used_ + bytes <= blocks_[current_].size) {
        void* at = blocks_[current_].memory.get() + used_;
        used_ += bytes;
        return at;
    }
    // The current block cannot take the request, so filling moves to the next block. A block kept
    // from an earlier frame is reused when one exists and the request fits a normal block.
    const size_t next = blocks_.empty() ? 0 : current_ + 1;
    if (bytes > blockSize_ || next >= blocks_.size()) {
        Block block;
        // An oversized request gets a block of exactly its size, which Reset later drops because
        // its size differs from blockSize_.
        block.size = std::max(blockSize_, bytes);
        block.memory.reset(static_cast<uint8_t*>(std::aligned_alloc(16, block.size)));
        // Out of memory: the caller leaves this item out of the frame instead of writing through null.
        if (!block.memory) return nullptr;
        blocks_.insert(blocks_.begin() + std::ptrdiff_t(next), std::move(block));
    }
    current_ = next;
    used_ = bytes;
    return blocks_[current_].memory.get();
}

void FrameArena::Reset() {
    // Keep the ordinary blocks for the next frame; a block made for one oversized request goes.
    std::erase_if(blocks_, [this](const Block& b) { return b.size != blockSize_; });
    current_ = 0;
    used_ = 0;
}

// ---- CRender ----------------------------------------------------------------------------------

std::unique_ptr<CRender> CRender::Create(const std::string& parameters, const std::string& shaderFolder) {
    std::printf("RENDER PARAMETERS: %s\n", parameters.c_str());
    std::unique_ptr<Device_GL> device = Device_GL::Create(parameters, shaderFolder);
    if (!device) return nullptr;
    return std::unique_ptr<CRender>(new CRender(std::move(device)));
}

CRender::CRender(std::unique_ptr<Device_GL> device) : device_(std::move(device)) {
    for (int blend = 0; blend < 8; ++blend)
        programs_[blend] = BlendPrograms[blend] ? device_->LookupProgram(BlendPrograms[blend]) : 0;
    quadIndices_ = device_->CreateIndexBuffer(size_t(MaxQuadsPerDraw) * 6 * sizeof(uint16_t), false);
    auto* indices = static_cast<uint16_t*>(device_->LockBuffer(quadIndices_, false, true));
    if (indices) {
        for (int q = 0; q < MaxQuadsPerDraw; ++q) {
            const uint16_t v = uint16_t(q * 4);
            // Two triangles per quad, v v+1 v+2 and v+2 v+3 v. The last quad, q 16383, starts at
            // 65532 and ends at 65535, the largest 16-bit index.
            const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 3), v};
            std::memcpy(indices + q * 6, quad, sizeof quad);
        }
    }
    device_->UnlockBuffer(quadIndices_);
    aspect_ = device_->WindowAspect();
}

CRender::~CRender() {
    deferred_.clear();
    device_->DestroyBuffer(quadIndices_);
}

void CRender::SetTarget(RenderImage* image, float aspect) {
    target_ = image && image->Target() ? image : nullptr;
    device_->SetTarget(target_ ? target_->Target() : nullptr);
    if (aspect == 0.0f) {
        int width = 0, height = 0;
        device_->TargetSize(width, height);
        // Aspect 0 becomes width over height of the target, so a 640 by 480 target gives 1.333. On
        // the screen, or when the height is 0, the window's aspect is used instead.
        aspect = target_ && height > 0 ? float(width) / float(height) : device_->WindowAspect();
    }
    aspect_ = aspect;
}

bool CRender::QueueSprite(RenderImage* image, const SpriteVertex vertices[4], uint32_t blend) {
    // Blends past 7, blends without a program and invalid images are refused before anything is
    // allocated or counted.
    if (blend >= 8 || programs_[blend] == 0 || !image || !image->IsValid()) return false;
    auto* copy = static_cast<SpriteVertex*>(arena_.Allocate(4 * sizeof(SpriteVertex)));
    if (!copy) return false;
    std::memcpy(copy, vertices, 4 * sizeof(SpriteVertex));
    // Each queued sprite holds one use until EndFrame has drawn it.
    image->AddUses(1);
    queue_.push_back(SpriteItem{image, copy, programs_[blend]});
    return true;
}

void CRender::QueueLine(const float from[3], const float to[3], const float fromColour[4], const float toColour[4]) {
    linePoints_.insert(linePoints_.end(), from, from + 3);
    linePoints_.insert(linePoints_.end(), to, to + 3);
    lineColours_.insert(lineColours_.end(), fromColour, fromColour + 4);
    lineColours_.insert(lineColours_.end(), toColour, toColour + 4);
}

void CRender::DeferDestroy(std::shared_ptr<RenderImage> image) { deferred_.push_back(std::move(image)); }

void CRender::drawRun(size_t first, size_t count) {
    const SpriteItem& head = queue_[first];
    // Consecutive sprites of one block sit back to back in the arena and draw straight from it.
    bool contiguous = true;
    // Items whose arena copies are adjacent (item i at head plus 4i) draw straight from the arena.
    // Any other run, such as one spanning two arena blocks, is gathered into staging_.
    for (size_t i = 1; i < count && contiguous; ++i)
        contiguous = queue_[first + i].vertices == head.vertices + 4 * i;
    const SpriteVertex* vertices = head.vertices;
    if (!contiguous) {
        staging_.resize(count * 4);
        for (size_t i = 0; i < count; ++i) std::memcpy(&staging_[i * 4], queue_[first + i].vertices, 4 * sizeof(SpriteVertex));
        vertices = staging_.data();
    }
    DeviceTexture* texture = head.image->Texture();
    bool texelExact = false;
    if (texture) {
        int viewportWidth = 0, viewportHeight = 0;
        device_->ViewportSize(viewportWidth, viewportHeight);
        const PixelMapping mapping{aspect_, viewportWidth, viewportHeight, texture->width, texture->height};
        texelExact = IsTexelExact(vertices, int(count) * 4, mapping);
    }
    device_->DrawIndexed(vertices, int(count) * 4, quadIndices_, int(count) * 6, texture, head.program, texelExact);
}

void CRender::drawQueue() {
    if (queue_.empty()) return;
    const float a = aspect_;
    // The 2D space: x centred at 0.5 in units of the target's height, y from 0 (top) to 1 (bottom).
    const float projection[16] = {2.0f / a, 0, 0, -1.0f / a,
                                  0, -2.0f, 0, 1.0f,
                                  0, 0, -1.0f, 0,
                                  0, 0, 0, 1.0f};
    // Reading each four values as a row, x 0.5 maps to 0 and y 0 and 1 map to +1 and −1. At aspect
    // 4/3 the visible x runs from about −0.167 to 1.167.
    device_->SetMatrices(projection);
    size_t first = 0;
    while (first < queue_.size()) {
        size_t end = first + 1;
        // A run ends at a change of image or program, or at 16384 quads: 20000 sprites of one
        // image and blend draw as 16384 then 3616.
        while (end < queue_.size() && end - first < size_t(MaxQuadsPerDraw) && queue_[end].image == queue_[first].image &&
               queue_[end].program == queue_[first].program)
            ++end;
        drawRun(first, end - first);
        first = end;
    }
}

void CRender::EndFrame(uint32_t flags) {
    if (!linePoints_.empty()) device_->DrawLines(linePoints_.data(), lineColours_.data(), int(linePoints_.size() / 6));
    drawQueue();
    // Releases one use per queued sprite, one call for each stretch of consecutive sprites sharing
    // an image.
    for (size_t i = 0; i < queue_.size();) {
        size_t end = i + 1;
        while (end < queue_.size() && queue_[end].image == queue_[i].image) ++end;
        queue_[i].image->ReleaseUses(int(end - i));
        i = end;
    }
    // Only the screen is presented; a frame drawn into an image never is.
    if ((flags & Present) && !target_) device_->Present();
    device_->Clear(0, 0, 0, (flags & ClearColour) != 0, (flags & ClearDepth) != 0);
    queue_.clear();
    linePoints_.clear();
    lineColours_.clear();
    // The arena is reset only after the draws, since queued items point into it. Deferred images
    // likewise outlive the draws and use releases that touch them.
    arena_.Reset();
    deferred_.clear();
    SetTarget(nullptr, 0.0f);
}

} // namespace Kest3
