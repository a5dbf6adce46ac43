// The OpenGL device: framebuffer objects shared by layout, buffers made for other threads through the
// task hand-off, system-memory buffers, anisotropy, and worker contexts sharing textures.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/platform/Clock.h"
#include "engine/render/CRender.h"
#include "engine/render/Device_GL.h"
#include "engine/render/Render.h"
#include "support/CaptureStdout.h"

namespace {

Kest3::Device_GL& device() { return Kest3::CurrentContext()->Device(); }

bool wordGiven(const char* word) {
    const char* words = std::getenv("QF_RENDER_PARAMS");
    return words && std::string(words).find(word) != std::string::npos;
}

TEST(Device, RunsOnMesaSoftwareRendering) {
    ASSERT_TRUE(qftest::startRender());
    EXPECT_NE(Kest3::RendererName().find("llvmpipe"), std::string::npos) << Kest3::RendererName();
}

TEST(Device, TargetsOfOneLayoutShareOneFramebufferObject) {
    ASSERT_TRUE(qftest::startRender());
    Kest3::Picture first, second, other;
    std::string text;
    {
        qftest::CaptureStdout out;
        first.CreateTarget(1024, 768);
        second.CreateTarget(1024, 768);
        other.CreateTarget(256, 128);
        text = out.text();
    }
    if (!device().FboEnabled()) {
        EXPECT_EQ(text.find("Creating FBO"), std::string::npos);
        return;
    }
    // Attachments are reported at their texture size (powers of two on drivers that need them).
    auto lines = [](int w, int h) {
        int tw = 0, th = 0;
        device().TargetTextureSize(w, h, tw, th);
        const std::string size = std::to_string(tw) + " x " + std::to_string(th) + "\n";
        return "Creating FBO " + std::to_string(w) + " x " + std::to_string(h) + "\nColor[0] " + size + "DepthRB " + size;
    };
    EXPECT_EQ(text, lines(1024, 768) + lines(256, 128));
}

TEST(Device, BufferMadeOnAWorkerWaitsForTheNextFrameClear) {
    ASSERT_TRUE(qftest::startRender());
    std::atomic<Kest3::DataBuffer*> made{nullptr};
    std::thread worker([&] { made = device().CreateVertexBuffer(4096, true); });
    Kest3::SleepMs(100);
    EXPECT_EQ(made.load(), nullptr) << "the buffer appeared before the main thread cleared a frame";
    while (!made) {
        Kest3::BeginFrame();
        Kest3::GetRender()->EndFrame(0, 1);
    }
    worker.join();
    EXPECT_EQ(made.load()->IsHardware(), device().VboEnabled());
    device().DestroyBuffer(made.load());
}

TEST(Device, TasksFromSeveralThreadsAllComplete) {
    ASSERT_TRUE(qftest::startRender());
    constexpr int Threads = 4, Buffers = 5;
    std::atomic<int> made{0};
    std::vector<std::thread> workers;
    std::vector<Kest3::DataBuffer*> buffers(Threads * Buffers, nullptr);
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < Buffers; ++i) {
                buffers[size_t(t * Buffers + i)] = device().CreateVertexBuffer(256, false);
                ++made;
            }
        });
    const uint64_t started = Kest3::TimeMicros();
    while (made < Threads * Buffers && Kest3::TimeMicros() - started < 10'000'000) {
        Kest3::BeginFrame();
        Kest3::GetRender()->EndFrame(0, 1);
    }
    EXPECT_EQ(made, Threads * Buffers) << "a poster was never woken";
    for (auto& worker : workers) worker.join();
    for (auto* buffer : buffers) device().DestroyBuffer(buffer);
}

TEST(Device, BufferLockedOnAWorkerUploadsAtUnlock) {
    ASSERT_TRUE(qftest::startRender());
    Kest3::DataBuffer* buffer = device().CreateIndexBuffer(64, false);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        auto* data = static_cast<uint8_t*>(device().LockBuffer(buffer, false, true));
        for (int i = 0; i < 64; ++i) data[i] = uint8_t(i * 3);
        device().UnlockBuffer(buffer);
        done = true;
    });
    while (!done) {
        Kest3::BeginFrame();
        Kest3::GetRender()->EndFrame(0, 1);
    }
    worker.join();
    auto* back = static_cast<uint8_t*>(device().LockBuffer(buffer, true, false));
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(back[i], uint8_t(i * 3)) << i;
    device().UnlockBuffer(buffer);
    device().DestroyBuffer(buffer);
}

TEST(Device, AnisotropyAppliesToMipmappedTexturesOnly) {
    ASSERT_TRUE(qftest::startRender());
    if (!GLEW_EXT_texture_filter_anisotropic) GTEST_SKIP() << "driver without anisotropic filtering";
    const char* words = std::getenv("QF_RENDER_PARAMS");
    const size_t at = words ? std::string(words).find("ANISO=") : std::string::npos;
    const float setting = at == std::string::npos ? 4.0f : float(std::atof(words + at + 6));
    std::vector<uint32_t> pixels(64 * 64, 0xFF00FF00);
    struct Case {
        uint32_t flags;
        float want;
    };
    for (const Case& c : {Case{0, setting}, Case{Kest3::TextureNoMipmaps, 1.0f}}) {
        Kest3::DeviceTexture* texture = device().CreateTexture(2, 64, 64, pixels.data(), c.flags, nullptr);
        ASSERT_NE(texture, nullptr);
        glBindTexture(GL_TEXTURE_2D, texture->name);
        float anisotropy = 0;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        EXPECT_EQ(anisotropy, c.want) << "flags " << c.flags;
        device().DeleteTexture(texture);
    }
}

TEST(Device, UnknownTextureFormatGivesNoTexture) {
    ASSERT_TRUE(qftest::startRender());
    for (int format : {0, 5, 128, 131, 255, 257}) EXPECT_EQ(device().CreateTexture(format, 4, 4, nullptr, 1, nullptr), nullptr) << format;
}

TEST(Device, WorkerContextSharesTexturesWithTheWindow) {
    ASSERT_TRUE(qftest::startRender());
    std::atomic<GLuint> name{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        void* context = device().CreateWorkerContext();
        if (context) {
            const uint32_t texels[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
            GLuint made = 0;
            glGenTextures(1, &made);
            glBindTexture(GL_TEXTURE_2D, made);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
            glFinish();
            name = made;
            device().DeleteWorkerContext(context);
        }
        done = true;
    });
    while (!done) {
        Kest3::BeginFrame();
        Kest3::GetRender()->EndFrame(0, 1);
    }
    worker.join();
    ASSERT_NE(name.load(), 0u) << "no worker context";
    uint32_t back[4] = {};
    glBindTexture(GL_TEXTURE_2D, name.load());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[0], 0xFF0000FFu);
    GLuint made = name.load();
    glDeleteTextures(1, &made);
}

TEST(Device, ChosenVariantFollowsWordsAndExtensions) {
    ASSERT_TRUE(qftest::startRender());
    const bool fixedExpected = wordGiven("NOARB") || std::getenv("QF_EXPECT_FIXED_DEVICE");
    EXPECT_EQ(Kest3::UsesFragmentPrograms(), !fixedExpected);
    EXPECT_EQ(device().VboEnabled(), !wordGiven("DISABLE_VBO") && GLEW_ARB_vertex_buffer_object);
    EXPECT_EQ(device().FboEnabled(), !wordGiven("DISABLE_FBO") && GLEW_EXT_framebuffer_object);
}

} // namespace
