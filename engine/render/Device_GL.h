#pragma once
// The OpenGL device: the only code that calls OpenGL. Owns the window (through the platform layer),
// the worker rendering contexts and the task hand-off through which other threads get GL work done on
// the main thread.
//
// Lock order: contextMutex_ before taskMutex_; a thread waiting in RunOnRenderThread holds no other
// engine lock (the loader releases its list mutex before loading).
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/platform/Thread.h"
#include "engine/platform/Window.h"

namespace Kest3 {

// Texture load flags.
enum : uint32_t {
    TextureNoMipmaps = 1,     // one level, linear filtering, clamp to edge
    TexturePowerOfTwo = 2,    // forced on when the driver lacks non-power-of-two textures
    TexturePad = 4,           // reach powers of two by padding instead of scaling; never reduced
    PictureTextureFlags = 5,
};

struct DeviceTexture {
    uint32_t flags = 0;          // bit 0: no mipmaps
    unsigned name = 0;           // GL texture, or renderbuffer when `renderbuffer`
    int width = 0;
    int height = 0;
    bool renderbuffer = false;
    bool flipped = false;        // read-back returns rows in reverse order
    bool cubeMap = false;
    bool drawnInto = false;      // emulated targets: the back buffer holds content to copy back
    bool nearest = false;        // sampled nearest for the current draw (textures without mipmaps)
};

struct RenderTarget {
    int width = 0;
    int height = 0;
    uint32_t mask = 0;           // 1, 2, 4, 8: colour textures 0-3; 16: depth
    DeviceTexture* colour[4] = {};
    DeviceTexture* depth = nullptr;
    int viewport[4] = {};
    unsigned framebuffer = 0;    // 0: the window (or emulated in its back buffer)
    bool emulated = false;
};

// One 2D vertex: position in the context's 2D space, texture coordinates, colour.
struct SpriteVertex {
    float x, y, s, t;
    float r, g, b, a;
};

class DataBuffer {
public:
    virtual void* Map(bool read, bool write) = 0;
    virtual void Unmap() = 0;
    virtual void Bind() = 0;
    virtual void Upload(const void* data) = 0;
    virtual ~DataBuffer() = default;
    virtual bool IsHardware() const = 0;
    // Address handed to glDrawElements / gl*Pointer: an offset for buffer objects, memory otherwise.
    virtual const void* DrawPointer() const = 0;

    size_t size = 0;
    bool index = false;
    unsigned glName = 0;         // 0 for system-memory buffers
    void* staging = nullptr;     // lock from a worker thread: system memory uploaded at unlock
};

struct DecodedImage;
struct DdsFile;

class Device_GL : public IWindowOwner {
public:
    class task {
    public:
        virtual void Execute() = 0;
        virtual ~task() = default;

    private:
        friend class Device_GL;
        bool done_ = false;      // guarded by the device's taskMutex_
    };

    // Parameter words, ARB device unless "NOARB", falling back to the fixed device when it fails.
    static std::unique_ptr<Device_GL> Create(const std::string& parameters, const std::string& shaderFolder);
    ~Device_GL() override;

    // Opens (or reconfigures) the window from the stored request and sets the fixed GL state again.
    bool OpenWindow();
    // Reads the driver's extensions and limits once the context is current; false without GLEW.
    virtual bool Initialise();
    void Clear(float red, float green, float blue, bool colour, bool depth);  // then runs posted tasks
    void Present();
    float WindowAspect() const { return windowAspect_; }
    void SetMatrices(const float projection[16]);
    void SetTarget(RenderTarget* target);                             // nullptr: the screen
    void TargetSize(int& width, int& height);
    void ViewportSize(int& width, int& height) const;                 // pixels the current target draws into
    RenderTarget* CreateTarget(int width, int height, DeviceTexture* const colour[4], DeviceTexture* depth);
    // The size of the textures a target of that size draws into: powers of two for framebuffer objects
    // on a driver without non-power-of-two textures (the picture then sits at their upper left).
    void TargetTextureSize(int width, int height, int& textureWidth, int& textureHeight) const;
    void DeleteTarget(RenderTarget* target);
    DeviceTexture* CreateTexture(int format, int width, int height, const void* pixels, uint32_t flags, DeviceTexture* reuse);
    // Any thread. `name` is used in messages. Width and height receive the picture's own size.
    DeviceTexture* LoadTexture(const uint8_t* bytes, size_t size, uint32_t flags, const std::string& name, int& width, int& height);
    void DeleteTexture(DeviceTexture* texture);
    // Width × height RGBA texels (red in the low byte), rows from the bottom of the texture.
    bool ReadTexture(DeviceTexture* texture, std::vector<uint32_t>& pixels);

    DataBuffer* CreateVertexBuffer(size_t size, bool dynamic);
    DataBuffer* CreateIndexBuffer(size_t size, bool dynamic);
    void* LockBuffer(DataBuffer* buffer, bool read, bool write);
    void UnlockBuffer(DataBuffer* buffer);
    void DestroyBuffer(DataBuffer* buffer);

    // Indexed triangles from client memory or from an index buffer.
    // Vertices 0 to vertexCount - 1 are the ones the indices use. `texelExact`: the caller knows every
    // pixel samples a texel centre, so a texture without mipmaps may be sampled nearest (same pixels, less work).
    void DrawIndexed(const SpriteVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount, DeviceTexture* texture, int program,
                     bool texelExact = false);
    void DrawIndexed(const SpriteVertex* vertices, int vertexCount, DataBuffer* indices, int indexCount, DeviceTexture* texture, int program,
                     bool texelExact = false);
    virtual void DrawLines(const float* points, const float* colours, int lineCount);

    virtual int LookupProgram(const std::string& name);               // 0: none
    int FirstPass(int program) { return program; }
    int NextPass(int program, int pass) { return 0; }                 // every 2D program has one pass
    virtual void BeginPass(int pass);
    virtual void EndPass(int pass) {}

    // The window's back buffer, rows from the top, 0xAABBGGRR; main thread.
    std::vector<uint32_t> ReadScreen(int x, int y, int width, int height);
    std::string RendererName() const { return vendor_ + " " + renderer_; }
    virtual bool UsesFragmentPrograms() const { return false; }

    // Worker rendering contexts sharing textures with the window's.
    void* CreateWorkerContext();
    void DeleteWorkerContext(void* context);

    void RunOnRenderThread(task& work);
    void RunPendingTasks();
    // Owner thread: runs posted tasks as they arrive for `micros` microseconds of real time.
    void RunTasksFor(uint64_t micros);
    bool IsOwnerThread() const { return std::this_thread::get_id() == owner_; }

    FrameCounters LastFrameCounters() const { return lastCounters_; }
    bool ReduceTextures() const { return reduceTextures_; }
    bool VboEnabled() const { return vboEnabled_; }
    bool FboEnabled() const { return fboEnabled_; }

    // IWindowOwner
    void ReopenWindow() override;
    void ClientResized(int width, int height) override;
    void ScreenTargetSize(int& width, int& height) override;

protected:
    explicit Device_GL(const std::string& parameters);
    // The fixed-function state every frame starts from (culling, depth test, lights, colour material).
    virtual void InitRenderState();
    void apply2DState(int program);
    // Called before every sprite draw, after the pass is begun. False when the sprites are opaque white:
    // the texture then shows unchanged, and a device may skip the colour multiply that software
    // rasterisers pay for in every pixel.
    virtual void SetModulation(bool modulate) {}

    std::string vendor_;
    std::string renderer_;

private:
    friend class DB_maker;
    friend class DB_filler;
    friend class DB_killer;
    friend class DDS_uploader;
    friend class IL_uploader;

    DataBuffer* makeBuffer(size_t size, bool dynamic, bool index);
    void drawPrimitives(const SpriteVertex* vertices, int vertexCount, const void* indices, int indexCount, DeviceTexture* texture, int program,
                        bool texelExact);
    bool setColourSource(const SpriteVertex* vertices, int vertexCount);
    void bindSpriteTexture(DeviceTexture* texture, bool texelExact);
    void bindArrayBuffer(unsigned name);
    void bindIndexBuffer(unsigned name);
    void forgetBindings();
    void leaveTarget();
    DeviceTexture* uploadDds(const DdsFile& file, const uint8_t* bytes);
    DeviceTexture* uploadPixels(DecodedImage& image, uint32_t flags);
    void setTextureFiltering(uint32_t flags);
    // Runs the posted task with taskMutex_ held by `lock`, and wakes its poster.
    void RunPostedTask(std::unique_lock<std::mutex>& lock);

    std::thread::id owner_;
    SystemMutex contextMutex_;                // creating and deleting rendering contexts

    std::mutex taskMutex_;
    std::condition_variable taskDone_;        // notify_all: every poster re-checks its own task
    std::condition_variable taskPosted_;      // wakes the main thread's pacing wait
    task* pending_ = nullptr;                 // guarded by taskMutex_

    bool vboEnabled_ = true;
    bool fboEnabled_ = true;
    float anisotropy_ = 4.0f;
    bool reduceTextures_ = false;
    bool sleepInBackground_ = true;
    bool hasNonPowerOfTwo_ = false;
    bool hasCompression_ = false;
    bool hasAnisotropy_ = false;
    int maxTextureSide_ = 2048;

    RenderTarget screen_;
    RenderTarget* current_ = &screen_;
    float windowAspect_ = 1.0f;
    std::map<std::tuple<int, int, uint32_t>, unsigned> framebuffers_;   // layout -> framebuffer object
    unsigned boundArray_ = 0;
    int currentPass_ = 0;         // the pass whose state is set; 0: unknown (set again before drawing)
    unsigned boundIndex_ = 0;

    FrameCounters counters_;
    FrameCounters lastCounters_;
};

} // namespace Kest3
