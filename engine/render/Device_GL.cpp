/*
 * Implements the OpenGL device. It picks a shader device or a fixed-function device, opens the
 * window, reads the driver's limits, and draws 2D sprite batches and lines from client-side vertex
 * arrays, with blend state set per program. Texture deletion, texture read-back and worker-context
 * setup are packaged as tasks. RunOnRenderThread runs a task at once on the owner thread;
 * otherwise it parks the task in the single pending_ slot and blocks until the owner runs it,
 * either in Clear or during the wait Present hands to the window layer. currentPass_ caches which
 * program's state is set, so repeated draws with one program skip re-applying it; code that
 * disturbs that state resets it to 0.
 */
#include "engine/render/Device_GL.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/Clock.h"
#include "engine/render/Device_GL_arb.h"
#include "engine/render/Device_GL_fixed.h"
#include "engine/render/ImageDecode.h"

namespace Kest3 {

namespace {

// Plain substring search with no check for separators, so a word counts wherever it appears in the
// string.
bool hasWord(const std::string& parameters, const char* word) { return parameters.find(word) != std::string::npos; }

} // namespace

std::unique_ptr<Device_GL> Device_GL::Create(const std::string& parameters, const std::string& shaderFolder) {
    std::unique_ptr<Device_GL> device;
    if (!hasWord(parameters, "NOARB")) {
        device.reset(new Device_GL_arb(parameters, shaderFolder));
        if (device->OpenWindow() && device->Initialise()) return device;
        device.reset();
    }
    device.reset(new Device_GL_fixed(parameters));
    if (device->OpenWindow() && device->Initialise()) return device;
    // Both devices failed; the fixed one is destroyed along with `device`.
    return nullptr;
}

Device_GL::Device_GL(const std::string& parameters) : owner_(std::this_thread::get_id()) {
    if (hasWord(parameters, "DISABLE_VBO")) vboEnabled_ = false;
    if (hasWord(parameters, "DISABLE_FBO")) fboEnabled_ = false;
    const size_t aniso = parameters.find("ANISO=");
    // atof reads the number after the six-character prefix, so "ANISO=8 NO_SLEEP" gives 8.0. Text
    // that isn't a number gives 0, which setTextureFiltering treats as no anisotropy.
    if (aniso != std::string::npos) anisotropy_ = float(std::atof(parameters.c_str() + aniso + 6));
    if (hasWord(parameters, "REDUCE_TEXTURES")) reduceTextures_ = true;
    if (hasWord(parameters, "NO_SLEEP")) sleepInBackground_ = false;
    SetSleepInBackground(sleepInBackground_);
    SetWindowOwner(this);
}

Device_GL::~Device_GL() {
    SetWindowOwner(nullptr);
}

bool Device_GL::OpenWindow() {
    // Holding contextMutex_ keeps window creation from overlapping a worker making its context
    // current.
    SystemLock lock(contextMutex_);
    WindowRequest request = CurrentWindowRequest();
    // Passed by reference because the platform may replace the requested size with the real client
    // size, which ClientResized then records.
    int width = request.width, height = request.height;
    if (!Kest3::OpenWindow(request.mode, width, height, &request.title)) return false;
    InitRenderState();
    ClientResized(width, height);
    return true;
}

void Device_GL::ReopenWindow() { OpenWindow(); }

void Device_GL::ClientResized(int width, int height) {
    // A zero or negative size, for example a minimised window, is ignored: the last good size is
    // kept and the aspect ratio never divides by zero.
    if (width <= 0 || height <= 0) return;
    screen_.width = width;
    screen_.height = height;
    screen_.viewport[0] = 0;
    screen_.viewport[1] = 0;
    screen_.viewport[2] = width;
    screen_.viewport[3] = height;
    windowAspect_ = float(width) / float(height);
    // While a render target is bound, only the stored screen size changes; the GL viewport belongs
    // to the target.
    if (current_ == &screen_) glViewport(0, 0, width, height);
}

void Device_GL::ScreenTargetSize(int& width, int& height) {
    width = screen_.width;
    height = screen_.height;
}

bool Device_GL::Initialise() {
    // glewInit needs a current context, which is why Create calls OpenWindow before Initialise.
    // Missing extensions can only turn VBO or FBO use off, never back on.
    if (glewInit() != GLEW_OK) return false;
    if (!GLEW_ARB_vertex_buffer_object) vboEnabled_ = false;
    if (!GLEW_EXT_framebuffer_object) fboEnabled_ = false;
    hasNonPowerOfTwo_ = GLEW_ARB_texture_non_power_of_two != 0;
    hasCompression_ = GLEW_ARB_texture_compression != 0;
    hasAnisotropy_ = GLEW_EXT_texture_filter_anisotropic != 0;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // A driver that reports 0 keeps the default of 2048.
    if (maxSide > 0) maxTextureSide_ = std::min<int>(maxSide, MaxImageSide);
    StartImageLibrary();
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    vendor_ = vendor ? vendor : "";
    renderer_ = renderer ? renderer : "";
    InitRenderState();
    return true;
}

void Device_GL::InitRenderState() {
    currentPass_ = 0;
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    // GL_LIGHT0 to GL_LIGHT3 are consecutive enum values. Attenuation is 1 / (0.8333333 +
    // 0.0065·d²): 1.2 at distance 0 and about 0.67 at distance 10.
    for (GLenum light = GL_LIGHT0; light <= GL_LIGHT3; ++light) {
        glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0065f);
        glLightf(light, GL_CONSTANT_ATTENUATION, 0.8333333f);
    }
}

void Device_GL::Clear(float red, float green, float blue, bool colour, bool depth) {
    GLbitfield mask = 0;
    if (colour) mask |= GL_COLOR_BUFFER_BIT;
    if (depth) mask |= GL_DEPTH_BUFFER_BIT;
    if (mask) {
        glClearColor(red, green, blue, 1.0f);
        // glClear obeys the depth write mask, so it is re-enabled first; otherwise a draw that
        // turned off depth writes would leave the depth buffer uncleared.
        glDepthMask(GL_TRUE);
        glClear(mask);
    }
    // Counters roll over on every Clear, even with an empty mask, so LastFrameCounters describes
    // the frame between the previous two clears.
    lastCounters_ = counters_;
    counters_ = FrameCounters{};
    currentPass_ = 0;
    // Does nothing off the owner thread; on the owner it serves tasks posted by loader threads.
    RunPendingTasks();
}

// A loader thread waiting for its upload is served while the frame waits for its time, instead of at
// the next frame's clear: a picture then costs its own decode and upload, not a frame.
void Device_GL::Present() {
    PresentWindow(counters_, [this](uint64_t micros) { RunTasksFor(micros); });
}

void Device_GL::SetMatrices(const float projection[16]) {
    glMatrixMode(GL_PROJECTION);
    // The projection arrives row-major and is transposed into GL's column-major order. The
    // identity model-view passes 2D positions straight through.
    glLoadTransposeMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<uint32_t> Device_GL::ReadScreen(int x, int y, int width, int height) {
    // A negative width or height yields an empty vector, and no GL call is made.
    std::vector<uint32_t> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
    if (pixels.empty()) return pixels;
    // Reads from the window's back buffer even while a target is bound, then rebinds the current
    // target's framebuffer.
    if (fboEnabled_) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL counts rows from the bottom. With screen height 600, y 10 and height 100, the read starts
    // at GL row 490; rows come bottom first and are flipped below.
    glReadPixels(x, screen_.height - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (fboEnabled_) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, current_->framebuffer);
    // Swaps top and bottom rows pairwise; the middle row of an odd height stays where it is.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + size_t(top) * width, pixels.begin() + size_t(top + 1) * width,
                         pixels.begin() + size_t(bottom) * width);
    return pixels;
}

// ---- Textures ---------------------------------------------------------------------------------

void Device_GL::setTextureFiltering(uint32_t flags) {
    // Bit 0 is TextureNoMipmaps: one linearly filtered, edge-clamped level. Other textures get
    // trilinear filtering, default wrapping and, if available, anisotropy.
    if (flags & 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (hasAnisotropy_ && anisotropy_ > 0.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
}

DeviceTexture* Device_GL::CreateTexture(int format, int width, int height, const void* pixels, uint32_t flags, DeviceTexture* reuse) {
    GLint internal = 0;
    GLenum pixelFormat = 0;
    // 1 and 3 are RGB and BGR bytes, 2 and 256 RGBA, 4 BGRA, 129 a depth texture and 130 a depth
    // renderbuffer.
    switch (format) {
    case 1: internal = GL_RGB8; pixelFormat = GL_RGB; break;
    case 2: case 256: internal = GL_RGBA8; pixelFormat = GL_RGBA; break;
    case 3: internal = GL_RGB8; pixelFormat = GL_BGR; break;
    case 4: internal = GL_RGBA8; pixelFormat = GL_BGRA; break;
    // Setting bit 0 makes depth textures take the single-level glTexImage2D path.
    case 129: internal = GL_DEPTH_COMPONENT; pixelFormat = GL_DEPTH_COMPONENT; flags |= 1; break;
    case 130: {
        // Without framebuffer objects no renderbuffer is made: name stays 0 and only the size is
        // recorded.
        DeviceTexture* depth = reuse ? reuse : new DeviceTexture;
        depth->renderbuffer = true;
        depth->width = width;
        depth->height = height;
        if (fboEnabled_) {
            if (!depth->name) glGenRenderbuffersEXT(1, &depth->name);
            glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth->name);
            glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
            glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        }
        return depth;
    }
    default:
        // For an unknown format the reused texture is deleted and null returned, so the caller's
        // old handle is gone.
        DeleteTexture(reuse);
        return nullptr;
    }
    DeviceTexture* texture = reuse ? reuse : new DeviceTexture;
    // A reused texture keeps its GL name and is refilled in place.
    if (!texture->name) glGenTextures(1, &texture->name);
    texture->flags = flags;
    texture->width = width;
    texture->height = height;
    texture->flipped = false;
    glBindTexture(GL_TEXTURE_2D, texture->name);
    // Alignment 1 lets rows that aren't a multiple of 4 bytes load unpadded; a 5-pixel RGB row is
    // 15 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum type = format == 129 ? GL_UNSIGNED_INT : GL_UNSIGNED_BYTE;
    // Without pixels only one level is allocated. gluBuild2DMipmaps builds every level and
    // rescales images whose sides aren't powers of two.
    if ((flags & 1) || !pixels)
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, pixelFormat, type, pixels);
    else
        gluBuild2DMipmaps(GL_TEXTURE_2D, internal, width, height, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    // Sets up shadow-map comparison: a sample passes when its depth is less than or equal to the
    // stored one, and the white border makes lookups outside the map compare against the far
    // plane.
    if (format == 129) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE_ARB, GL_INTENSITY);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float border[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    } else {
        setTextureFiltering(flags);
    }
    // Matches the linear filters just set, so bindSpriteTexture's cache starts in sync.
    texture->nearest = false;
    return texture;
}

namespace {

// Frees the GL object and then the DeviceTexture itself, on the owner thread.
class TextureKiller : public Device_GL::task {
public:
    explicit TextureKiller(DeviceTexture* texture) : texture_(texture) {}
    void Execute() override {
        if (texture_->renderbuffer) {
            if (texture_->name) glDeleteRenderbuffersEXT(1, &texture_->name);
        } else if (texture_->name) {
            glDeleteTextures(1, &texture_->name);
        }
        delete texture_;
    }

private:
    DeviceTexture* texture_;
};

// Fills the caller's vector through a reference, which outlives Execute because the poster blocks
// until the task is done. For a cube map only the positive X face is read.
class TextureReader : public Device_GL::task {
public:
    TextureReader(DeviceTexture* texture, std::vector<uint32_t>& pixels) : texture_(texture), pixels_(pixels) {}
    void Execute() override {
        const int width = texture_->width, height = texture_->height;
        pixels_.assign(size_t(width) * size_t(height), 0);
        const GLenum target = texture_->cubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GL_TEXTURE_2D;
        glBindTexture(texture_->cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture_->name);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        // Reversing a flipped texture's rows keeps the result bottom-first, as ReadTexture
        // promises.
        if (!texture_->flipped) return;
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels_.begin() + size_t(top) * width, pixels_.begin() + size_t(top + 1) * width,
                             pixels_.begin() + size_t(bottom) * width);
    }

private:
    DeviceTexture* texture_;
    std::vector<uint32_t>& pixels_;
};

} // namespace

void Device_GL::DeleteTexture(DeviceTexture* texture) {
    if (!texture) return;
    // A stack task is enough: RunOnRenderThread returns only after Execute has run.
    TextureKiller killer(texture);
    RunOnRenderThread(killer);
}

bool Device_GL::ReadTexture(DeviceTexture* texture, std::vector<uint32_t>& pixels) {
    // Renderbuffers and unnamed textures can't be read back; pixels is left untouched and false
    // returned.
    if (!texture || texture->renderbuffer || !texture->name) return false;
    TextureReader reader(texture, pixels);
    RunOnRenderThread(reader);
    return true;
}

// ---- Drawing ----------------------------------------------------------------------------------

void Device_GL::apply2DState(int program) {
    // Common 2D state comes first, then the program's blend. An unknown program leaves blending on
    // with whatever blend function was last set.
    glDisable(GL_LIGHTING);
    for (GLenum light = GL_LIGHT0; light <= GL_LIGHT3; ++light) glDisable(light);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    switch (program) {
    case 1: glDisable(GL_BLEND); break;                                       // main2d_fill
    case 2:                                                                   // main2d
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        break;
    case 3: glBlendFunc(GL_ONE, GL_ONE); break;                               // main2d_add
    case 4: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;         // main2d_mul
    case 5: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;                        // main2d_mul2
    case 6: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;               // main2d_composite
    case 7: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;                         // main2d_add_alpha
    default: break;
    }
}

int Device_GL::LookupProgram(const std::string& name) {
    // The name's position plus one is the program number apply2DState switches on, so both orders
    // must agree.
    static const char* const names[] = {"main2d_fill", "main2d", "main2d_add", "main2d_mul",
                                        "main2d_mul2", "main2d_composite", "main2d_add_alpha"};
    for (int i = 0; i < 7; ++i)
        if (name == names[i]) return i + 1;
    return 0;
}

void Device_GL::BeginPass(int pass) { apply2DState(pass); }

bool Device_GL::setColourSource(const SpriteVertex* vertices, int vertexCount) {
    // One colour for the whole draw (the usual case) goes as the current colour with flat shading:
    // software rasterisers then skip interpolating it per pixel. Returns whether the colour modulates.
    bool oneColour = true;
    // Compares r, g, b, a as raw bytes, so 0.0 and -0.0 count as different colours and take the
    // per-vertex path.
    for (int i = 1; i < vertexCount && oneColour; ++i)
        oneColour = std::memcmp(&vertices[i].r, &vertices[0].r, 4 * sizeof(float)) == 0;
    if (oneColour) {
        glDisableClientState(GL_COLOR_ARRAY);
        glShadeModel(GL_FLAT);
        glColor4f(vertices->r, vertices->g, vertices->b, vertices->a);
        // Only opaque white, (1, 1, 1, 1), needs no modulation.
        return vertices->r != 1.0f || vertices->g != 1.0f || vertices->b != 1.0f || vertices->a != 1.0f;
    }
    glEnableClientState(GL_COLOR_ARRAY);
    glShadeModel(GL_SMOOTH);
    glColorPointer(4, GL_FLOAT, sizeof(SpriteVertex), &vertices->r);
    return true;
}

void Device_GL::bindSpriteTexture(DeviceTexture* texture, bool texelExact) {
    glBindTexture(GL_TEXTURE_2D, texture ? texture->name : 0);
    // Textures with mipmaps always keep trilinear filtering; only single-level ones switch.
    if (!texture || !(texture->flags & TextureNoMipmaps)) return;
    // Filtering is texture state: switch it only when a draw needs the other kind.
    if (texture->nearest == texelExact) return;
    const GLint filter = texelExact ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    texture->nearest = texelExact;
}

void Device_GL::drawPrimitives(const SpriteVertex* vertices, int vertexCount, const void* indices, int indexCount, DeviceTexture* texture, int program,
                               bool texelExact) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Interleaved layout: x and y, then s and t, with a stride of one SpriteVertex.
    glVertexPointer(2, GL_FLOAT, sizeof(SpriteVertex), &vertices->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(SpriteVertex), &vertices->s);
    const bool modulate = setColourSource(vertices, vertexCount);
    bindSpriteTexture(texture, texelExact);
    // FirstPass returns the program and NextPass returns 0, so the loop runs once for a non-zero
    // program and program 0 draws nothing.
    for (int pass = FirstPass(program); pass != 0; pass = NextPass(program, pass)) {
        // Consecutive draws of one program keep its state: most frames switch programs rarely.
        if (pass != currentPass_) BeginPass(pass);
        currentPass_ = pass;
        SetModulation(modulate);
        // The range spares the driver a scan of the indices for the vertices to fetch.
        glDrawRangeElements(GL_TRIANGLES, 0, GLuint(vertexCount - 1), indexCount, GL_UNSIGNED_SHORT, indices);
        ++counters_.subDrawCalls;
        counters_.triangles += indexCount / 3;
        EndPass(pass);
    }
}

void Device_GL::DrawIndexed(const SpriteVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount, DeviceTexture* texture, int program,
                            bool texelExact) {
    // With no buffers bound, the vertex and index pointers are client memory addresses.
    bindArrayBuffer(0);
    bindIndexBuffer(0);
    ++counters_.drawCalls;
    drawPrimitives(vertices, vertexCount, indices, indexCount, texture, program, texelExact);
}

void Device_GL::DrawIndexed(const SpriteVertex* vertices, int vertexCount, DataBuffer* indices, int indexCount, DeviceTexture* texture, int program,
                            bool texelExact) {
    bindArrayBuffer(0);
    // With the index buffer bound, DrawPointer's value is read as an offset into it.
    bindIndexBuffer(indices->glName);
    ++counters_.drawCalls;
    drawPrimitives(vertices, vertexCount, indices->DrawPointer(), indexCount, texture, program, texelExact);
}

void Device_GL::DrawLines(const float* points, const float* colours, int lineCount) {
    // The pushed attribute groups come back on glPopAttrib. Client arrays aren't among them, but
    // drawPrimitives re-enables the arrays it needs on every call.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.5f);
    bindArrayBuffer(0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points);
    glColorPointer(4, GL_FLOAT, 0, colours);
    // Each line takes two vertices: three floats of position and four of colour each.
    glDrawArrays(GL_LINES, 0, lineCount * 2);
    ++counters_.drawCalls;
    glPopAttrib();
    // The 2D state was overwritten, so the next sprite draw must apply its pass again.
    currentPass_ = 0;
}

// ---- Tasks and contexts -----------------------------------------------------------------------

void Device_GL::RunOnRenderThread(task& work) {
    // The owner runs work directly; waiting for itself would never return.
    if (IsOwnerThread()) {
        work.Execute();
        return;
    }
    std::unique_lock<std::mutex> lock(taskMutex_);
    // There is only one slot, so a second poster polls every 10 ms with the mutex released until
    // the slot is free.
    while (pending_) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock.lock();
    }
    work.done_ = false;
    pending_ = &work;
    taskPosted_.notify_one();
    // The predicate covers spurious wakeups and the notify_all that also wakes other posters.
    taskDone_.wait(lock, [&work] { return work.done_; });
}

void Device_GL::RunTasksFor(uint64_t micros) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    std::unique_lock<std::mutex> lock(taskMutex_);
    for (;;) {
        while (pending_) RunPostedTask(lock);
        // Returns only once the deadline has passed and nothing is pending; a task posted right at
        // the timeout is still run on the next pass.
        if (taskPosted_.wait_until(lock, until) == std::cv_status::timeout && !pending_) return;
    }
}

void Device_GL::RunPendingTasks() {
    // Tasks must run on the thread that owns the window's context; other callers do nothing here.
    if (!IsOwnerThread()) return;
    std::unique_lock<std::mutex> lock(taskMutex_);
    while (pending_) RunPostedTask(lock);
}

void Device_GL::RunPostedTask(std::unique_lock<std::mutex>& lock) {
    // pending_ is cleared only after Execute, so other posters keep waiting for the slot while
    // this task runs.
    task* work = pending_;
    work->Execute();
    pending_ = nullptr;
    work->done_ = true;
    taskDone_.notify_all();
    // Lets a waiting poster in before the next task is taken.
    lock.unlock();
    lock.lock();
}

namespace {

class ContextMaker : public Device_GL::task {
public:
    // Created on the owner thread because the new context shares objects with the window's.
    void Execute() override { context = CreateSharedGLContext(); }
    void* context = nullptr;
};

class ContextKiller : public Device_GL::task {
public:
    explicit ContextKiller(void* context) : context_(context) {}
    void Execute() override { DeleteGLContext(context_); }

private:
    void* context_;
};

} // namespace

// Called on a worker thread. The context is made current on that thread under contextMutex_; if
// that fails, the owner deletes the context and null is returned.
void* Device_GL::CreateWorkerContext() {
    ContextMaker maker;
    RunOnRenderThread(maker);
    if (!maker.context) return nullptr;
    SystemLock lock(contextMutex_);
    if (!MakeGLContextCurrent(maker.context)) {
        ContextKiller killer(maker.context);
        RunOnRenderThread(killer);
        return nullptr;
    }
    return maker.context;
}

void Device_GL::DeleteWorkerContext(void* context) {
    // The owner thread's current context is the window's; only workers unbind theirs.
    if (!context || IsOwnerThread()) return;
    {
        SystemLock lock(contextMutex_);
        // The context is unbound before the owner thread deletes it.
        MakeGLContextCurrent(nullptr);
    }
    ContextKiller killer(context);
    RunOnRenderThread(killer);
}

} // namespace Kest3
