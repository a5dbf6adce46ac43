// Render targets: framebuffer objects shared by layout, or targets emulated in the window's back buffer.
#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/render/Device_GL.h"

namespace Kest3 {

namespace {

int largestPowerOfTwoAtMost(int value) {
    int p = 1;
    while (p * 2 <= value) p *= 2;
    return p;
}
int smallestPowerOfTwoAtLeast(int value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}

} // namespace

void Device_GL::leaveTarget() {
    RenderTarget* target = current_;
    // Only emulated targets draw into the back buffer; framebuffer objects already hold their
    // pictures.
    if (!target->emulated) return;
    DeviceTexture* colour = target->colour[0];
    if (!colour || !colour->drawnInto) return;
    std::printf("Detaching color buffer %p with resolve\n", static_cast<void*>(colour));
    glBindTexture(GL_TEXTURE_2D, colour->name);
    // Copies the drawn viewport from the back buffer into the colour texture, which takes the
    // viewport's size, hence the width and height set next.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, target->viewport[2], target->viewport[3], 0);
    colour->width = target->viewport[2];
    colour->height = target->viewport[3];
    // Cleared so leaving again without new drawing does not copy twice.
    colour->drawnInto = false;
    // A depth renderbuffer is not copied; a depth texture gets the same copy as colour.
    if (target->depth && !target->depth->renderbuffer) {
        std::printf("Detaching depth buffer %p with resolve\n", static_cast<void*>(target->depth));
        glBindTexture(GL_TEXTURE_2D, target->depth->name);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, 0, 0, target->viewport[2], target->viewport[3], 0);
    }
    // The emulated target borrowed the back buffer; give the screen back a clean one.
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Device_GL::SetTarget(RenderTarget* target) {
    if (!target) target = &screen_;
    if (target != current_) leaveTarget();
    // llvmpipe lets a later draw sample a framebuffer object's texture without the drawing into it
    // unless that drawing was flushed first.
    if (target != current_ && current_->framebuffer) glFlush();
    current_ = target;
    if (fboEnabled_) {
        // Targets of one layout share a framebuffer, so each switch attaches this target's own
        // textures again and detaches unused slots with 0.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->framebuffer);
        if (target->framebuffer) {
            for (int i = 0; i < 4; ++i)
                glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i, GL_TEXTURE_2D,
                                          target->colour[i] ? target->colour[i]->name : 0, 0);
            if (target->depth && target->depth->renderbuffer)
                glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, target->depth->name);
            else
                glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                          target->depth ? target->depth->name : 0, 0);
            // Without a first colour texture, drawing and reading go nowhere, as for a depth-only
            // target.
            const GLenum buffer = target->colour[0] ? GL_COLOR_ATTACHMENT0_EXT : GL_NONE;
            glDrawBuffer(buffer);
            glReadBuffer(buffer);
        } else {
            glDrawBuffer(GL_BACK);
            glReadBuffer(GL_BACK);
        }
    }
    glViewport(target->viewport[0], target->viewport[1], target->viewport[2], target->viewport[3]);
    if (target->emulated) {
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Marks the colour texture so leaveTarget copies the picture out.
        if (target->colour[0]) target->colour[0]->drawnInto = true;
    }
}

void Device_GL::TargetSize(int& width, int& height) {
    // The size asked for; ViewportSize gives the area drawn, which for an emulated target is a
    // power of two.
    width = current_->width;
    height = current_->height;
}

void Device_GL::ViewportSize(int& width, int& height) const {
    width = current_->viewport[2];
    height = current_->viewport[3];
}

RenderTarget* Device_GL::CreateTarget(int width, int height, DeviceTexture* const colour[4], DeviceTexture* depth) {
    auto target = std::make_unique<RenderTarget>();
    target->width = width;
    target->height = height;
    for (int i = 0; i < 4; ++i) {
        target->colour[i] = colour[i];
        // Bits 0 to 3 mark the colour slots in use and 16 marks depth; with width and height this
        // keys the framebuffer cache.
        if (colour[i]) target->mask |= 1u << i;
    }
    target->depth = depth;
    if (depth) target->mask |= 16;
    if (!fboEnabled_) {
        target->emulated = true;
        // A power of two no smaller than asked, capped by the largest that fits the window: width
        // 300 or 1000 in an 800-wide window both give 512.
        target->viewport[2] = std::min(smallestPowerOfTwoAtLeast(width), largestPowerOfTwoAtMost(screen_.width));
        target->viewport[3] = std::min(smallestPowerOfTwoAtLeast(height), largestPowerOfTwoAtMost(screen_.height));
        return target.release();
    }
    // GL's first row is the bottom: a picture at the texture's upper left starts at its top rows.
    target->viewport[1] = colour[0] ? colour[0]->height - height : 0;
    // A 300-tall target in a 512-tall texture starts its viewport at row 212, covering the
    // texture's top 300 rows.
    target->viewport[2] = width;
    target->viewport[3] = height;
    const auto layout = std::make_tuple(width, height, target->mask);
    auto known = framebuffers_.find(layout);
    // A known layout reuses its framebuffer; SetTarget attaches this target's textures.
    if (known != framebuffers_.end()) {
        target->framebuffer = known->second;
        return target.release();
    }
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    std::printf("Creating FBO %d x %d\n", width, height);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    for (int i = 0; i < 4; ++i) {
        if (!colour[i]) continue;
        std::printf("Color[%d] %d x %d\n", i, colour[i]->width, colour[i]->height);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i, GL_TEXTURE_2D, colour[i]->name, 0);
    }
    if (depth && depth->renderbuffer) {
        std::printf("DepthRB %d x %d\n", depth->width, depth->height);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth->name);
    } else if (depth) {
        std::printf("Depth %d x %d\n", depth->width, depth->height);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depth->name, 0);
    }
    if (!colour[0]) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    // Rebinds the current target's framebuffer so creating a target does not move where drawing
    // goes.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, current_->framebuffer);
    // An incomplete framebuffer is deleted and never cached; the target is freed and null
    // returned.
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        glDeleteFramebuffersEXT(1, &framebuffer);
        return nullptr;
    }
    framebuffers_[layout] = framebuffer;
    target->framebuffer = framebuffer;
    return target.release();
}

void Device_GL::TargetTextureSize(int width, int height, int& textureWidth, int& textureHeight) const {
    // Rounds up to powers only with framebuffers in use and hasNonPowerOfTwo_ false: 300 by 200
    // gives 512 by 256.
    const bool powers = fboEnabled_ && !hasNonPowerOfTwo_;
    textureWidth = powers ? smallestPowerOfTwoAtLeast(width) : width;
    textureHeight = powers ? smallestPowerOfTwoAtLeast(height) : height;
}

void Device_GL::DeleteTarget(RenderTarget* target) {
    if (!target) return;
    // The current target is left first, resolving it, so current_ never points at freed memory.
    if (current_ == target) SetTarget(nullptr);
    delete target;
}

} // namespace Kest3
