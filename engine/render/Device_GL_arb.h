#pragma once
#include <string>

#include "engine/render/Device_GL.h"

namespace Kest3 {

// Draw programs as ARB fragment programs. Fourteen programs in two groups of seven (the second group
// adds fog); any of them can be replaced by a text file "%d_%d.txt" in the shader folder.
class Device_GL_arb : public Device_GL {
public:
    Device_GL_arb(const std::string& parameters, const std::string& shaderFolder)
        : Device_GL(parameters), shaderFolder_(shaderFolder) {}
    ~Device_GL_arb() override;
    bool Initialise() override;
    void BeginPass(int pass) override;
    void DrawLines(const float* points, const float* colours, int lineCount) override;
    bool UsesFragmentPrograms() const override { return true; }

protected:
    void InitRenderState() override;
    void SetModulation(bool modulate) override;

private:
    bool buildPrograms();
    void deletePrograms();
    bool compile(unsigned program, const std::string& text, const std::string& label);

    std::string shaderFolder_;
    unsigned programs_[2][7] = {};
    // Texture alone, for opaque white sprites; 0 when a file replaces the 2D program (that text rules).
    unsigned textureOnly_ = 0;
    unsigned boundProgram_ = 0;   // the 2D program bound since the pass began
    bool built_ = false;
};

} // namespace Kest3
