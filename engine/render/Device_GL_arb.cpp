/*
 * Runs the device's drawing through ARB fragment programs. Initialise checks the extension and
 * builds fourteen program objects, each from a text file in the shader folder when one exists and
 * compiles, and from built-in text otherwise. Program [0][0] draws lines in vertex colour. Program
 * [0][1] draws 2D sprites, and SetModulation swaps it for a texture-only program when modulation
 * is off and no file has replaced it. BeginPass forgets the bound program, so the next
 * SetModulation binds again. Programs are deleted on destruction and rebuilt by InitRenderState
 * when the vendor is "Intel".
 */
#include "engine/render/Device_GL_arb.h"

#include <GL/glew.h>

#include <cstdio>
#include <memory>

#include "engine/platform/FileSystem.h"

namespace Kest3 {

namespace {

// The three built-in texts: vertex colour alone, texture alone, and texture times vertex colour.
const char* const ColourOnly = "!!ARBfp1.0\nMOV result.color, fragment.color.primary;\nEND\n";
const char* const TextureOnly = "!!ARBfp1.0\nTEX result.color, fragment.texcoord[0], texture[0], 2D;\nEND\n";
const char* const TextureTimesColour =
    "!!ARBfp1.0\nTEMP R0;\nTEX R0, fragment.texcoord[0], texture[0], 2D;\nMUL result.color, fragment.color.primary, R0;\nEND\n";

// Program 0 of a group colours without texture (lines); the others sample and modulate. The fog group
// asks the driver for linear fog after the program.
std::string builtInProgram(int group, int index) {
    std::string text = index == 0 ? ColourOnly : TextureTimesColour;
    // "!!ARBfp1.0\n" is 11 characters, so the fog option goes straight after the header line,
    // ahead of every instruction.
    if (group == 1) text.insert(11, "OPTION ARB_fog_linear;\n");
    return text;
}

// False when the file is missing, cannot be opened, is empty, is over 1 MiB or reads short; on
// success text holds exactly the file's bytes, and compile passes their length.
bool readOverride(const std::string& path, std::string& text) {
    if (!FileExists(path)) return false;
    std::unique_ptr<IFile> file = GetFileSystem().Open(path, "rb");
    if (!file || !file->IsOpen()) return false;
    const int64_t size = file->GetSize();
    if (size <= 0 || size > 1 << 20) return false;
    text.resize(size_t(size));
    return file->Read(text.data(), uint32_t(size)) == uint32_t(size);
}

} // namespace

Device_GL_arb::~Device_GL_arb() { deletePrograms(); }

void Device_GL_arb::deletePrograms() {
    if (!built_) return;
    // programs_ is one contiguous 2×7 array, so a single call frees all fourteen names.
    glDeleteProgramsARB(14, &programs_[0][0]);
    if (textureOnly_) glDeleteProgramsARB(1, &textureOnly_);
    textureOnly_ = 0;
    built_ = false;
}

bool Device_GL_arb::Initialise() {
    if (!Device_GL::Initialise()) return false;
    // Fragment programs are what this device runs; the fragment-shader extension says nothing about them.
    if (!GLEW_ARB_fragment_program) return false;
    return buildPrograms();
}

bool Device_GL_arb::compile(unsigned program, const std::string& text, const std::string& label) {
    // Stale errors are drained first, so the glGetError below reports only this load.
    while (glGetError() != GL_NO_ERROR) {}
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, program);
    glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(text.size()), text.data());
    GLint errorAt = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    // A position of -1 with no GL error means the text loaded; anything else prints the driver's
    // message under the label.
    if (glGetError() == GL_NO_ERROR && errorAt == -1) return true;
    const char* message = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    std::printf("Fragment program %s: %s\n", label.c_str(), message ? message : "");
    return false;
}

bool Device_GL_arb::buildPrograms() {
    glGenProgramsARB(14, &programs_[0][0]);
    // built_ is set as soon as the names exist, so deletePrograms frees them even when a built-in
    // compile below fails and this returns false.
    built_ = true;
    bool spriteProgramReplaced = false;
    for (int group = 0; group < 2; ++group) {
        for (int index = 0; index < 7; ++index) {
            char name[32];
            std::snprintf(name, sizeof name, "%d_%d.txt", group, index);
            const std::string path = shaderFolder_ + "/" + name;
            std::string text;
            // A file that fails to compile prints its error and falls back to the built-in text
            // for the same slot.
            if (readOverride(path, text) && compile(programs_[group][index], text, path)) {
                if (group == 0 && index == 1) spriteProgramReplaced = true;
                continue;
            }
            if (!compile(programs_[group][index], builtInProgram(group, index), name)) return false;
        }
    }
    // When a file replaces the sprite program, or the texture-only compile fails, textureOnly_
    // stays 0 and SetModulation always uses program [0][1].
    if (!spriteProgramReplaced) {
        glGenProgramsARB(1, &textureOnly_);
        if (!compile(textureOnly_, TextureOnly, "texture")) {
            glDeleteProgramsARB(1, &textureOnly_);
            textureOnly_ = 0;
        }
    }
    return true;
}

void Device_GL_arb::InitRenderState() {
    Device_GL::InitRenderState();
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    // Only after a successful build: every program is deleted and rebuilt once the base render
    // state is set.
    if (built_ && vendor_ == "Intel") {
        deletePrograms();
        buildPrograms();
    }
}

void Device_GL_arb::BeginPass(int pass) {
    apply2DState(pass);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    // Zero matches no program name, so the first SetModulation of the pass always binds.
    boundProgram_ = 0;
}

void Device_GL_arb::SetModulation(bool modulate) {
    // Modulation on, or no texture-only program: the sprite program [0][1]; modulation off with
    // one: the texture-only program.
    const unsigned program = modulate || !textureOnly_ ? programs_[0][1] : textureOnly_;
    if (program == boundProgram_) return;
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, program);
    boundProgram_ = program;
}

void Device_GL_arb::DrawLines(const float* points, const float* colours, int lineCount) {
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, programs_[0][0]);
    Device_GL::DrawLines(points, colours, lineCount);
}

} // namespace Kest3
