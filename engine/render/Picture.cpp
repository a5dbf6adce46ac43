/*
 * Holds a drawable image in two slots: current_, which only the main thread reads and draws, and
 * pending_, which Load fills from any thread under mutex_. The main thread's IsReady moves a
 * pending image into current_ when takeOver_ is set, taking the lock only by trying, so a frame
 * never waits for a loader. width_ and height_ follow the latest load at once, while drawWidth_
 * and drawHeight_ change only at takeover and bound drawing and pixel reads.
 */
#include <memory>

#include "engine/platform/FileSystem.h"
#include "engine/render/CRender.h"
#include "engine/render/Image_low.h"
#include "engine/render/Render.h"

namespace Kest3 {

Picture::Picture() = default;

Picture::~Picture() { Release(); }

namespace {

// Only the thread that draws may destroy the image being drawn.
bool onDrawingThread() {
    CRender* context = CurrentContext();
    // With no current context, any thread counts as the drawing thread.
    return !context || context->Device().IsOwnerThread();
}

} // namespace

// Images are destroyed only after the lock is let go: destroying one may wait for the drawing thread,
// which may itself be waiting for the lock (GetWidth, GetHeight, Release, Load).
void Picture::Release() {
    std::unique_ptr<IImage_low> oldPending, oldCurrent;
    {
        SystemLock lock(mutex_);
        oldPending.reset(pending_);
        pending_ = nullptr;
        // Cleared so that a later IsReady does not install the discarded pending image.
        takeOver_ = false;
        oldCurrent.reset(current_);
        current_ = nullptr;
        drawWidth_ = drawHeight_ = width_ = height_ = 0;
        originX_ = originY_ = 0;
    }
}

bool Picture::Load(const std::string& path) {
    if (onDrawingThread()) Release();
    std::unique_ptr<Image_low> image;
    std::unique_ptr<IFile> file = GetFileSystem().Open(path, "rb");
    if (file && file->IsOpen()) image = Image_low::CreateFromFile(*file);
    const bool loaded = image != nullptr;
    // A loaded image still waiting from an earlier Load is replaced and, like the images in
    // Release, destroyed only after the lock is let go.
    std::unique_ptr<IImage_low> notTakenOver;
    {
        SystemLock lock(mutex_);
        width_ = height_ = 0;
        if (image) image->GetSize(width_, height_);
        notTakenOver.reset(pending_);
        pending_ = image.release();
        // Set after a failed load too, so the takeover installs nullptr and empties the picture.
        takeOver_ = true;
    }
    return loaded;
}

void Picture::CreateTarget(int width, int height) {
    Release();
    std::unique_ptr<Image_low> image = Image_low::CreateTarget(width, height);
    SystemLock lock(mutex_);
    image->GetSize(width_, height_);
    drawWidth_ = width_;
    drawHeight_ = height_;
    current_ = image.release();
}

bool Picture::IsReady() {
    if (!takeOver_.load(std::memory_order_acquire)) return current_ != nullptr;
    // If a loader holds the lock, the current image is kept for this frame and the takeover is
    // tried again on the next call.
    std::unique_lock<SystemMutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !takeOver_) return current_ != nullptr;
    delete current_;
    current_ = pending_;
    pending_ = nullptr;
    takeOver_ = false;
    drawWidth_ = width_;
    drawHeight_ = height_;
    return current_ != nullptr;
}

uint32_t Picture::GetPixel(int x, int y) {
    if (!IsReady()) return 0;
    if (x < 0 || y < 0 || x >= drawWidth_ || y >= drawHeight_) return 0;
    return current_->GetPixel(x, y);
}

void Picture::GetColour(int x, int y, float colour[4]) {
    const uint32_t v = GetPixel(x, y);
    colour[0] = float((v >> 16) & 0xFF) / 255.0f;
    colour[1] = float((v >> 8) & 0xFF) / 255.0f;
    colour[2] = float(v & 0xFF) / 255.0f;
    colour[3] = float(v >> 24) / 255.0f;
}

bool Picture::Draw(float x, float y, float depth, int sourceX, int sourceY, int width, int height, uint8_t alpha,
                   int32_t angle, uint32_t colour, uint32_t blend, int32_t pivotX, int32_t pivotY, int32_t scaleX,
                   int32_t scaleY) {
    if (!IsReady()) return false;
    // -1 takes the whole current image; the origin then shifts the source rectangle.
    if (width == -1) width = drawWidth_;
    if (height == -1) height = drawHeight_;
    sourceX += originX_;
    sourceY += originY_;
    if (alpha != 255) {
        // Scales the colour's own alpha by alpha: alpha 128 with colour alpha 255 gives (129 *
        // 255) / 256 = 128, and alpha 0 gives 0.
        const uint32_t a = ((uint32_t(alpha) + 1) * (colour >> 24)) / 256;
        colour = (colour & 0x00FFFFFFu) | (a << 24);
    }
    current_->Draw(SpriteArgs{x, y, depth, sourceX, sourceY, width, height, angle, colour, blend, pivotX, pivotY, scaleX, scaleY});
    return true;
}

// The size of the latest load, known before the takeover, unlike drawWidth_.
int Picture::GetWidth() {
    SystemLock lock(mutex_);
    return width_;
}

int Picture::GetHeight() {
    SystemLock lock(mutex_);
    return height_;
}

void Picture::SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
}

} // namespace Kest3
