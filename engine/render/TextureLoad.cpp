// Textures from file bytes: DDS uploaded as stored, "jpga" and everything else through the image library,
// then padded or scaled to the sizes the driver and the flags ask for.
#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/render/DdsFile.h"
#include "engine/render/Device_GL.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Jpga.h"

namespace Kest3 {

namespace {

// The smallest power of two not below value: 300 gives 512, 512 stays 512, and 0 or less gives 1.
int nextPowerOfTwo(int value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}

} // namespace

// Keeps references to the device, header and bytes, so all three must outlive Execute; result
// stays null until it runs or when the upload fails.
class DDS_uploader : public Device_GL::task {
public:
    DDS_uploader(Device_GL& device, const DdsFile& file, std::vector<uint8_t>& bytes) : device_(device), file_(file), bytes_(bytes) {}
    void Execute() override { result = device_.uploadDds(file_, bytes_.data()); }
    DeviceTexture* result = nullptr;

private:
    Device_GL& device_;
    const DdsFile& file_;
    std::vector<uint8_t>& bytes_;
};

class IL_uploader : public Device_GL::task {
public:
    IL_uploader(Device_GL& device, DecodedImage& image, uint32_t flags) : device_(device), image_(image), flags_(flags) {}
    void Execute() override { result = device_.uploadPixels(image_, flags_); }
    DeviceTexture* result = nullptr;

private:
    Device_GL& device_;
    DecodedImage& image_;
    uint32_t flags_;
};

DeviceTexture* Device_GL::uploadDds(const DdsFile& file, const uint8_t* bytes) {
    GLenum internal = GL_RGBA8, pixelFormat = GL_BGRA;
    switch (file.format) {
    case DdsFile::Dxt1: internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT; break;
    case DdsFile::Dxt3: internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT; break;
    case DdsFile::Dxt5: internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT; break;
    case DdsFile::Bgra32: internal = GL_RGBA8; pixelFormat = GL_BGRA; break;
    case DdsFile::Bgrx32: internal = GL_RGB8; pixelFormat = GL_BGRA; break;
    case DdsFile::Bgr24: internal = GL_RGB8; pixelFormat = GL_BGR; break;
    }
    auto* texture = new DeviceTexture;
    glGenTextures(1, &texture->name);
    texture->width = file.levels[0].width;
    texture->height = file.levels[0].height;
    // 1 for a file with a single level and 0 for a mip chain; the value is handed to
    // setTextureFiltering below.
    texture->flags = file.mipCount > 1 ? 0 : 1;
    texture->cubeMap = file.cubeMap;
    const GLenum bindTarget = file.cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(bindTarget, texture->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Set before the faces are uploaded, so GL builds each face's smaller levels itself when the
    // level-0 image arrives.
    if (file.cubeMap) glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_TRUE);
    // Drains earlier errors so the check after the uploads sees only their own.
    while (glGetError() != GL_NO_ERROR) {}
    const int faces = file.cubeMap ? 6 : 1;
    std::vector<uint8_t> level;
    for (int face = 0; face < faces; ++face) {
        const GLenum target = file.cubeMap ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GL_TEXTURE_2D;
        for (int i = 0; i < file.mipCount; ++i) {
            // Levels are stored face by face: with 10 levels, face 2 level 1 is entry 21.
            const DdsLevel& l = file.levels[size_t(face * file.mipCount + i)];
            level.assign(bytes + l.offset, bytes + l.offset + l.size);
            // Each level is turned in its own copy, leaving the caller's bytes as they were.
            if (!file.cubeMap) FlipDdsLevel(file, l.width, l.height, level.data());
            if (file.compressed)
                glCompressedTexImage2DARB(target, i, internal, l.width, l.height, 0, GLsizei(l.size), level.data());
            else
                glTexImage2D(target, i, GLint(internal), l.width, l.height, 0, pixelFormat, GL_UNSIGNED_BYTE, level.data());
        }
    }
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture->name);
        delete texture;
        return nullptr;
    }
    if (file.cubeMap) {
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // Caps sampling at the levels actually stored, so a short chain still leaves the texture
        // complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, file.mipCount - 1);
        setTextureFiltering(texture->flags);
    }
    return texture;
}

DeviceTexture* Device_GL::uploadPixels(DecodedImage& image, uint32_t flags) {
    // GL's first row is the bottom of the picture; turning the rows in place spares a second copy.
    const size_t pitch = size_t(image.width) * 4;
    // Height 5 swaps rows 0 and 4, then 1 and 3, and leaves row 2; heights 0 and 1 swap nothing.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + std::ptrdiff_t(pitch * size_t(top)), image.rgba.begin() + std::ptrdiff_t(pitch * size_t(top + 1)),
                         image.rgba.begin() + std::ptrdiff_t(pitch * size_t(bottom)));
    return CreateTexture(2, image.width, image.height, image.rgba.data(), flags & 1, nullptr);
}

DeviceTexture* Device_GL::LoadTexture(const uint8_t* bytes, size_t size, uint32_t flags, const std::string& name, int& width, int& height) {
    // Empty input loads nothing and leaves width and height untouched.
    if (size == 0) return nullptr;
    const uint64_t started = TimeMicros();
    DdsFile dds;
    const DdsVerdict verdict = ParseDds(bytes, size, maxTextureSide_, dds);
    // DDS files are read here alone, also those this reader rejects, which load nothing instead of going
    // on to the image library: its DDS reader allocates whatever a damaged header claims (gigabytes).
    if (verdict == DdsVerdict::Malformed || verdict == DdsVerdict::Unsupported) return nullptr;
    // Stored bytes can go straight to GL when the driver takes compressed formats or the file is
    // not compressed.
    const bool uploadAsStored = hasCompression_ || !dds.compressed;
    // Cube map faces are uploaded unturned, so a face's partial blocks need no care.
    if (verdict == DdsVerdict::Accepted && uploadAsStored && (dds.cubeMap || DdsLevelsTurnByBlocks(dds))) {
        std::vector<uint8_t> copy(bytes, bytes + size);
        DDS_uploader uploader(*this, dds, copy);
        // The uploader lives in this frame and its result is read right after the call.
        RunOnRenderThread(uploader);
        if (!uploader.result) return nullptr;
        // Elapsed time in milliseconds, from the microsecond clock.
        std::printf("DDS %d %s\n", int((TimeMicros() - started) / 1000), name.c_str());
        width = uploader.result->width;
        height = uploader.result->height;
        return uploader.result;
    }

    DecodedImage image;
    const bool jpga = IsJpga(bytes, size);
    // Accepted DDS that could not be uploaded as stored; only level 0 is decoded to RGBA.
    if (verdict == DdsVerdict::Accepted) {
        // Compressed surfaces on a driver that cannot take them, or whose partial blocks cannot be turned
        // upright: decode the top level here (the smaller levels are made again from it).
        const DdsLevel& top = dds.levels[0];
        image.width = top.width;
        image.height = top.height;
        DecodeDdsLevel(dds, top.width, top.height, bytes + top.offset, image.rgba);
    } else if (!(jpga ? DecodeJpga(bytes, size, image) : DecodeImage(bytes, size, image))) {
        return nullptr;
    }
    // The caller gets the decoded size, before any padding or scaling below.
    width = image.width;
    height = image.height;
    // Without non-power-of-two support every texture is forced to power-of-two sides.
    if (!hasNonPowerOfTwo_) flags |= TexturePowerOfTwo;
    int targetWidth = image.width, targetHeight = image.height;
    // Example: 300x200 becomes a 512x256 target.
    if (flags & (TexturePowerOfTwo | TexturePad)) {
        targetWidth = nextPowerOfTwo(targetWidth);
        targetHeight = nextPowerOfTwo(targetHeight);
    }
    const bool padded = (flags & TexturePad) != 0;
    // Jpga and padded images are never reduced; otherwise with flag bit 1 clear, or any width over
    // 1024, each side above 511 becomes 256, so 1024x768 gives 256x256.
    if (!jpga && reduceTextures_ && !padded && (!(flags & 1) || image.width > 1024)) {
        if (targetWidth > 511) targetWidth = 256;
        if (targetHeight > 511) targetHeight = 256;
    }
    // Checked after reduction, so a reduced image can pass where its full size would not.
    if (targetWidth > maxTextureSide_ || targetHeight > maxTextureSide_) return nullptr;
    if (targetWidth != image.width || targetHeight != image.height) {
        const int oldWidth = image.width, oldHeight = image.height;
        // Padding keeps the pixels at their size inside the larger target; scaling resamples them
        // and can fail, which loads nothing.
        if (padded) {
            PadImage(image, targetWidth, targetHeight);
            std::printf("%s PADDED %dx%d -> %dx%d\n", name.c_str(), oldWidth, oldHeight, targetWidth, targetHeight);
        } else {
            if (!ScaleImage(image, targetWidth, targetHeight)) return nullptr;
            std::printf("%s SCALED %dx%d -> %dx%d\n", name.c_str(), oldWidth, oldHeight, targetWidth, targetHeight);
        }
    }
    // The flags passed here include TexturePowerOfTwo when it was forced above.
    IL_uploader uploader(*this, image, flags);
    RunOnRenderThread(uploader);
    return uploader.result;
}

} // namespace Kest3
