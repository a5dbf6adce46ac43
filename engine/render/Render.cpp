/*
 * Implements the render facade over one CRender context: Init creates the context once, makes it
 * current for images, and builds the one-pixel black and white images used by the fade overlay.
 * BeginFrame points the context at a picture's image or the screen, clearing a picture that asks
 * for it, and EndFrame draws the fade, then ends the context's frame with flags chosen from its
 * arguments. A single Render lives in theRender between RenderInitWithParameters and
 * RenderShutdown, and the free functions reach the device through it.
 */
#include "engine/render/Render.h"

#include "engine/platform/Memory.h"
#include "engine/render/CRender.h"
#include "engine/render/Device_GL.h"
#include "engine/render/Image_low.h"
#include "engine/render/RenderImage.h"

namespace Kest3 {

namespace {

// Enough for the driver's per-frame scene data at thousands of draw calls.
constexpr unsigned long FrameMemoryKept = 64ul << 20;

} // namespace

class Render : public IRender {
public:
    bool Init(const std::string& parameters) {
        // A second Init keeps the existing context and only resets the fade and rebuilds the
        // overlay images.
        if (!context_) {
            KeepFreedMemory(FrameMemoryKept);
            context_ = CRender::Create(parameters, "Engine/shaders");
            if (!context_) return false;
            SetCurrentContext(context_.get());
        }
        fade_ = 0.0f;
        const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
        black_ = Image_low::CreateFromPixels(2, 1, 1, &black);
        white_ = Image_low::CreateFromPixels(2, 1, 1, &white);
        return true;
    }

    ~Render() override {
        // The overlay images go while the context is still current, since their textures belong to
        // its device.
        black_.reset();
        white_.reset();
        SetCurrentContext(nullptr);
        context_.reset();
    }

    void BeginFrame(IImage_low* target) override {
        target_ = static_cast<Image_low*>(target);
        RenderImage* image = target_ ? target_->GetRenderImage() : nullptr;
        context_->SetTarget(image, 0.0f);
        // A target waiting for a clear gets a frame end of its own that clears colour and depth,
        // and the target is then set again for this frame's drawing.
        if (target_ && target_->NeedsClear()) {
            context_->EndFrame(CRender::ClearColour | CRender::ClearDepth);
            target_->SetNeedsClear(false);
            context_->SetTarget(image, 0.0f);
        }
    }

    using IRender::EndFrame;
    void EndFrame(uint8_t present, uint8_t clear, uint8_t, uint32_t) override {
        if (fade_ != 0.0f) {
            Image_low* overlay = fade_ < 0 ? black_.get() : white_.get();
            const float opacity = fade_ < 0 ? -fade_ : fade_;
            const float cover[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
            // A fade of -0.5 picks the black image with opacity 0.5, giving alpha 127.5 + 0.5 =
            // 128, so the colour is 0x80FFFFFF.
            const uint32_t colour = uint32_t(opacity * 255.0f + 0.5f) << 24 | 0xFFFFFFu;
            const uint32_t colours[4] = {colour, colour, colour, colour};
            if (overlay) overlay->DrawQuad(cover, 0.0f, colours, BlendAlpha);
        }
        if (target_ && present) {
            // A presenting end on a picture clears only depth here and marks the picture, so its
            // colour is cleared at its next BeginFrame.
            target_->SetNeedsClear(true);
            context_->EndFrame(CRender::ClearDepth | CRender::Present);
        } else {
            context_->EndFrame((present ? uint32_t(CRender::Present) : 0u) | (clear ? uint32_t(CRender::ClearColour) : 0u) | CRender::ClearDepth);
        }
        target_ = nullptr;
    }

    void SetCamera(const float viewport[4], const float projection[16], const float view[12]) override {}

    void GetLogicalSize(float& width, float& height, float& unused) override {
        // The logical size, while unset, is taken from the screen target's size.
        if (LogicalWidth() <= 0 || LogicalHeight() <= 0) {
            int w = 0, h = 0;
            context_->Device().ScreenTargetSize(w, h);
            SetLogicalSize(w, h);
        }
        width = float(LogicalWidth());
        height = float(LogicalHeight());
        unused = 0.0f;
    }

    void GetTargetSize(float& width, float& height, float& unused) override {
        if (!target_) return GetLogicalSize(width, height, unused);
        int w = 0, h = 0;
        target_->GetSize(w, h);
        width = float(w);
        height = float(h);
        unused = 0.0f;
    }

    float GetAspect() override {
        if (!target_) return context_->Device().WindowAspect();
        int w = 0, h = 0;
        target_->GetSize(w, h);
        return h > 0 ? float(w) / float(h) : 1.0f;
    }

    void SetFade(float amount) override { fade_ = amount; }

    void DrawLine(const float from[3], const float to[3], const float fromColour[4], const float toColour[4]) override {
        context_->QueueLine(from, to, fromColour, toColour);
    }

    void SetVSync(uint8_t on) override { vsync_ = on; }
    uint8_t VSync() const { return vsync_; }
    CRender& Context() { return *context_; }

private:
    std::unique_ptr<CRender> context_;
    Image_low* target_ = nullptr;
    float fade_ = 0.0f;
    uint8_t vsync_ = 0;
    std::unique_ptr<Image_low> black_;
    std::unique_ptr<Image_low> white_;
};

namespace {
Render* theRender = nullptr;
}

IRender* GetRender() { return theRender; }

bool RenderInitWithParameters(const std::string& parameters) {
    if (theRender) return true;
    auto render = std::make_unique<Render>();
    // A failed Init destroys the facade and leaves theRender null, so a later call tries again.
    if (!render->Init(parameters)) return false;
    theRender = render.release();
    return true;
}

bool RenderInit() {
    // The vsync request would drop "NO_VSYNC", which no one reads either way.
    return RenderInitWithParameters("NO_VSYNC");
}

void RenderShutdown() {
    delete theRender;
    theRender = nullptr;
}

void BeginFrame() { theRender->BeginFrame(nullptr); }
// A picture with no current image passes nullptr, which begins the frame on the screen.
void BeginFrame(Picture& target) { theRender->BeginFrame(target.GetCurrentImage()); }
void EndFrame() { GetRender()->EndFrame(1, 1); }

FrameCounters LastFrameCounters() {
    return theRender ? theRender->Context().Device().LastFrameCounters() : FrameCounters{};
}

std::vector<uint32_t> ReadScreenPixels(int x, int y, int width, int height) {
    if (!theRender) return {};
    return theRender->Context().Device().ReadScreen(x, y, width, height);
}

std::string RendererName() { return theRender ? theRender->Context().Device().RendererName() : std::string(); }

bool UsesFragmentPrograms() { return theRender && theRender->Context().Device().UsesFragmentPrograms(); }

} // namespace Kest3
