#include "engine/render/Device_GL_fixed.h"

#include <GL/glew.h>

namespace Kest3 {

void Device_GL_fixed::BeginPass(int pass) {
    apply2DState(pass);
    // A fragment-program device that failed before this one may have left programs switched on.
    if (GLEW_ARB_fragment_program) glDisable(GL_FRAGMENT_PROGRAM_ARB);
    textureMode_ = 0;
}

void Device_GL_fixed::SetModulation(bool modulate) {
    const int mode = modulate ? GL_MODULATE : GL_REPLACE;
    if (mode == textureMode_) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    textureMode_ = mode;
}

} // namespace Kest3
