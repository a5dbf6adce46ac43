#pragma once
#include "engine/render/Device_GL.h"

namespace Kest3 {

// Draw programs through the fixed-function pipeline: the texture modulated by the vertex colour, which is
// what the ARB device's programs compute, so both give the same pixels.
class Device_GL_fixed : public Device_GL {
public:
    explicit Device_GL_fixed(const std::string& parameters) : Device_GL(parameters) {}
    void BeginPass(int pass) override;

protected:
    void SetModulation(bool modulate) override;

private:
    int textureMode_ = 0;   // the texture environment set since the pass began
};

} // namespace Kest3
