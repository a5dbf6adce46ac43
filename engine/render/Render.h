#pragma once
// The render facade: the one way the game begins and ends frames and draws pictures.
//
// Units: positions are logical pixels (Kest3::SetLogicalSize, origin top-left); angles are 4096ths of a
// full turn; pivots are 4096ths of the drawn rectangle (2048 = centre); scales are 4096ths (4096 = 1.0).
// Colours are 32-bit ARGB. Everything here runs on the main thread except Picture::Load.
//
// Reading pixels back (tests of any subsystem, under Xvfb with Mesa):
//   Kest3::RenderInit();                          // opens the window ("NO_VSYNC", as start-up does)
//   Kest3::Picture shot; shot.CreateTarget(1024, 768);
//   Kest3::BeginFrame(shot); ...draw...; Kest3::EndFrame();
//   uint32_t texel = shot.GetPixel(x, y);          // red bits 0-7, green 8-15, blue 16-23, alpha 24-31
// or draw on the screen and end the frame without presenting or clearing, then read the back buffer:
//   Kest3::BeginFrame(); ...draw...; Kest3::GetRender()->EndFrame(0, 0);
//   std::vector<uint32_t> rows = Kest3::ReadScreenPixels(x, y, w, h);   // same bit layout, y from the top
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Thread.h"
#include "engine/platform/Window.h"

namespace Kest3 {

class IImage_low;

// Blend numbers of Picture::Draw; each selects one draw program of the device.
enum : uint32_t {
    BlendFill = 0,        // "main2d_fill": opaque copy
    BlendAlpha = 1,       // "main2d": ordinary alpha blending
    BlendAdd = 2,         // "main2d_add"
    BlendMultiply = 3,    // "main2d_mul"
    BlendMultiply2 = 4,   // "main2d_mul2"
    BlendComposite = 5,   // "main2d_composite": premultiplied alpha
    BlendNone = 6,        // dropped
    BlendAddAlpha = 7,    // "main2d_add_alpha"
};

constexpr int32_t FullTurn = 4096;
constexpr int32_t UnitScale = 4096;
constexpr int32_t PivotCentre = 2048;

class IRender {
public:
    // Begins a frame on a picture's image, or on the screen with nullptr.
    virtual void BeginFrame(IImage_low* target) = 0;
    // Draws the queued sprites (and the fade), presents when asked, clears for the next frame.
    virtual void EndFrame(uint8_t present, uint8_t clear, uint8_t unused = 0, uint32_t unusedValue = 0) = 0;
    // 3D camera; kept for completeness, the 2D game never calls it.
    virtual void SetCamera(const float viewport[4], const float projection[16], const float view[12]) = 0;
    virtual ~IRender() = default;
    virtual void GetLogicalSize(float& width, float& height, float& unused) = 0;
    virtual void GetTargetSize(float& width, float& height, float& unused) = 0;
    virtual float GetAspect() = 0;
    // Fade overlay drawn at the end of every frame: below 0 black, above 0 white, |amount| its opacity.
    virtual void SetFade(float amount) = 0;
    virtual void DrawLine(const float from[3], const float to[3], const float fromColour[4], const float toColour[4]) = 0;
    // Read only by render initialisation.
    virtual void SetVSync(uint8_t on) {}
};

// The process-wide facade (nullptr before RenderInit).
IRender* GetRender();

// Creates the facade, its device and the window ("NO_VSYNC", as start-up passes). Does nothing if it
// exists. False when no device could be created.
bool RenderInit();
// The same with an explicit render parameter string ("NOARB", "DISABLE_VBO", "DISABLE_FBO", "ANISO=8",
// "REDUCE_TEXTURES", "NO_SLEEP"...). Used by tests and tools.
bool RenderInitWithParameters(const std::string& parameters);
// Destroys the facade and the device (tests and tools; the game never calls it). Every picture must be
// released first: their textures belong to the device.
void RenderShutdown();

class Picture;
// The three thin wrappers the game draws through.
void BeginFrame();                  // on the screen
void BeginFrame(Picture& target);   // on a picture made with CreateTarget
void EndFrame();                    // present and clear

// The counters of the last frame the device ended (draw calls, indexed draws, triangles).
FrameCounters LastFrameCounters();
// The back buffer's pixels in window pixels, rows from the top; each 0xAABBGGRR. Only meaningful after
// EndFrame(0, 0) on the screen (a presenting frame end clears the back buffer).
std::vector<uint32_t> ReadScreenPixels(int x, int y, int width, int height);
// "llvmpipe (...)" and the like: GL_VENDOR + " " + GL_RENDERER.
std::string RendererName();
// Whether the ARB fragment-program device was chosen (false: the fixed-function device).
bool UsesFragmentPrograms();

// A drawable picture. A value object: whoever draws it owns it.
class Picture {
public:
    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    void Release();
    // Any thread. False when the file cannot be opened or decoded. The picture becomes drawable once
    // the main thread's IsReady takes the loaded image over. On the main thread the old image goes at
    // once; from another thread it stays drawable until that takeover (the main thread may be drawing
    // it), and a failed load empties the picture then.
    bool Load(const std::string& path);
    // A render target of that size (RGBA); cleared to opaque black when first drawn into.
    void CreateTarget(int width, int height);
    // Main thread. Never waits for a loader thread.
    bool IsReady();
    // 0 outside the picture or before it is ready; y counts from the top.
    uint32_t GetPixel(int x, int y);
    // Bits 16-23, 8-15, 0-7 and 24-31 of GetPixel, each / 255 (the engine's long-standing order: read
    // back as ARGB); all 0 outside or when not ready.
    void GetColour(int x, int y, float colour[4]);
    // The game's ordinary call is Draw(x, y) (opaque white, alpha blending, no turn, scale 1).
    bool Draw(float x, float y, float depth = -1.0f, int sourceX = 0, int sourceY = 0, int width = -1,
              int height = -1, uint8_t alpha = 255, int32_t angle = 0, uint32_t colour = 0xFFFFFFFFu,
              uint32_t blend = BlendAlpha, int32_t pivotX = PivotCentre, int32_t pivotY = PivotCentre,
              int32_t scaleX = UnitScale, int32_t scaleY = UnitScale);

    int GetWidth();
    int GetHeight();
    void SetOrigin(int x, int y);
    IImage_low* GetCurrentImage() { return current_; }
    // The lock of the pending slot. Tests hold it to show that a frame never waits for a loader.
    SystemMutex& PendingMutex() { return mutex_; }

private:
    IImage_low* current_ = nullptr;  // main thread only
    int drawWidth_ = 0;              // main thread only: the current image's size
    int drawHeight_ = 0;
    int originX_ = 0;                // main thread only
    int originY_ = 0;
    SystemMutex mutex_;
    IImage_low* pending_ = nullptr;  // guarded by mutex_
    // A load's outcome waits in pending (nullptr after a failed load from another thread). Set under
    // mutex_; read without it so that IsReady stays free of locks while nothing waits.
    std::atomic<bool> takeOver_{false};
    int width_ = 0;                  // guarded by mutex_: the size of the latest load
    int height_ = 0;                 // guarded by mutex_
};

} // namespace Kest3
