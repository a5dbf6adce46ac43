/*
 * Creates, fills and destroys the device's data buffers through small tasks passed to
 * RunOnRenderThread. DB_maker tries a GL buffer object and falls back to plain aligned memory,
 * DB_filler uploads a staging block, and DB_killer deletes. Locking a GL buffer off the owner
 * thread hands out a malloc'd staging block that UnlockBuffer uploads whole and frees; on the
 * owner thread the buffer is mapped directly. Each path that binds a buffer on its own calls
 * forgetBindings, so bindArrayBuffer and bindIndexBuffer bind again.
 */
#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/Device_GL.h"

namespace Kest3 {

namespace {

class GLHardwareBuffer : public DataBuffer {
public:
    GLHardwareBuffer(GLenum target, GLuint name) : target_(target), name_(name) { glName = name; }
    ~GLHardwareBuffer() override { glDeleteBuffersARB(1, &name_); }
    void* Map(bool read, bool write) override {
        Bind();
        // Both flags give read-write and read alone gives read-only; anything else, including
        // neither, maps write-only.
        const GLenum access = read && write ? GL_READ_WRITE_ARB : (read ? GL_READ_ONLY_ARB : GL_WRITE_ONLY_ARB);
        return glMapBufferARB(target_, access);
    }
    void Unmap() override {
        Bind();
        glUnmapBufferARB(target_);
    }
    void Bind() override { glBindBufferARB(target_, name_); }
    void Upload(const void* data) override {
        Bind();
        // Always replaces the whole buffer from offset 0.
        glBufferSubDataARB(target_, 0, GLsizeiptrARB(size), data);
    }
    bool IsHardware() const override { return true; }
    // Null as a draw pointer means offset 0 into the bound GL buffer.
    const void* DrawPointer() const override { return nullptr; }

private:
    GLenum target_;
    GLuint name_;
};

class EmulatedBuffer : public DataBuffer {
public:
    // Size rounds up to a multiple of 16, as aligned_alloc expects, plus 16 more: 100 bytes
    // allocate 128.
    explicit EmulatedBuffer(size_t bytes) : memory_(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes + 15) / 16 * 16 + 16))) {}
    ~EmulatedBuffer() override { std::free(memory_); }
    void* Map(bool, bool) override { return memory_; }
    void Unmap() override {}
    void Bind() override {}
    void Upload(const void* data) override { std::memcpy(memory_, data, size); }
    bool IsHardware() const override { return false; }
    const void* DrawPointer() const override { return memory_; }

private:
    uint8_t* memory_;
};

} // namespace

class DB_maker : public Device_GL::task {
public:
    DB_maker(Device_GL& device, size_t size, bool dynamic, bool index) : device_(device), size_(size), dynamic_(dynamic), index_(index) {}
    void Execute() override {
        if (device_.vboEnabled_) {
            const GLenum target = index_ ? GL_ELEMENT_ARRAY_BUFFER_ARB : GL_ARRAY_BUFFER_ARB;
            // Pending errors are drained so the check below sees only those of this allocation.
            while (glGetError() != GL_NO_ERROR) {}
            GLuint name = 0;
            glGenBuffersARB(1, &name);
            glBindBufferARB(target, name);
            glBufferDataARB(target, GLsizeiptrARB(size_), nullptr, dynamic_ ? GL_DYNAMIC_DRAW_ARB : GL_STATIC_DRAW_ARB);
            GLint allocated = 0;
            glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &allocated);
            // The buffer counts only with no GL error and an allocated size equal to the request.
            // Otherwise its name is deleted and plain memory stands in, as it also does when
            // buffer objects are off.
            const bool ok = glGetError() == GL_NO_ERROR && size_t(allocated) == size_;
            glBindBufferARB(target, 0);
            device_.forgetBindings();
            if (ok) {
                result = new GLHardwareBuffer(target, name);
            } else {
                glDeleteBuffersARB(1, &name);
            }
        }
        if (!result) result = new EmulatedBuffer(size_);
        result->size = size_;
        result->index = index_;
    }
    DataBuffer* result = nullptr;

private:
    Device_GL& device_;
    size_t size_;
    bool dynamic_;
    bool index_;
};

class DB_filler : public Device_GL::task {
public:
    DB_filler(Device_GL& device, DataBuffer* buffer) : device_(device), buffer_(buffer) {}
    void Execute() override {
        buffer_->Upload(buffer_->staging);
        device_.forgetBindings();
    }

private:
    Device_GL& device_;
    DataBuffer* buffer_;
};

class DB_killer : public Device_GL::task {
public:
    DB_killer(Device_GL& device, DataBuffer* buffer) : device_(device), buffer_(buffer) {}
    void Execute() override {
        if (buffer_->IsHardware()) {
            // The device binds only on change; forget a binding that is about to disappear.
            device_.forgetBindings();
        }
        delete buffer_;
    }

private:
    Device_GL& device_;
    DataBuffer* buffer_;
};

DataBuffer* Device_GL::makeBuffer(size_t size, bool dynamic, bool index) {
    DB_maker maker(*this, size, dynamic, index);
    // maker lives on this stack and its result is read as soon as RunOnRenderThread returns.
    RunOnRenderThread(maker);
    return maker.result;
}

DataBuffer* Device_GL::CreateVertexBuffer(size_t size, bool dynamic) { return makeBuffer(size, dynamic, false); }
DataBuffer* Device_GL::CreateIndexBuffer(size_t size, bool dynamic) { return makeBuffer(size, dynamic, true); }

void* Device_GL::LockBuffer(DataBuffer* buffer, bool read, bool write) {
    if (!buffer->IsHardware()) return buffer->Map(read, write);
    if (!IsOwnerThread()) {
        // The staging block is as large as the buffer and starts without its contents;
        // UnlockBuffer uploads all of it.
        buffer->staging = std::malloc(buffer->size);
        return buffer->staging;
    }
    forgetBindings();
    return buffer->Map(read, write);
}

void Device_GL::UnlockBuffer(DataBuffer* buffer) {
    if (!buffer->IsHardware()) return;
    // A staging block means the lock happened off the owner thread.
    if (buffer->staging) {
        DB_filler filler(*this, buffer);
        RunOnRenderThread(filler);
        std::free(buffer->staging);
        buffer->staging = nullptr;
        return;
    }
    buffer->Unmap();
    forgetBindings();
}

void Device_GL::DestroyBuffer(DataBuffer* buffer) {
    if (!buffer) return;
    DB_killer killer(*this, buffer);
    RunOnRenderThread(killer);
}

void Device_GL::forgetBindings() {
    // Mapping and uploading bind behind the tracker's back: the next draw binds again.
    boundArray_ = ~0u;
    boundIndex_ = ~0u;
}

void Device_GL::bindArrayBuffer(unsigned name) {
    if (!vboEnabled_ || boundArray_ == name) return;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
    boundArray_ = name;
}

void Device_GL::bindIndexBuffer(unsigned name) {
    if (!vboEnabled_ || boundIndex_ == name) return;
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, name);
    boundIndex_ = name;
}

} // namespace Kest3
