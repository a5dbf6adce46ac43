#pragma once
// Whether sprites sit on the pixel grid one texel per pixel. Then every pixel centre samples a texel
// centre, bilinear filtering returns that texel unchanged, and the cheaper nearest sampling gives the
// same picture. Most frames of the game are pictures drawn this way at their own size.
#include "engine/render/Device_GL.h"

namespace Kest3 {

struct PixelMapping {
    float aspect;          // of the 2D space: x centred at 0.5 in units of the target's height
    int viewportWidth;     // pixels the 2D space covers
    int viewportHeight;
    int textureWidth;      // texels of the texture sampled
    int textureHeight;
};

// `vertices` holds quads of four. True when every quad maps pixels to texels by a whole-texel shift,
// mirrored or not, on each axis.
bool IsTexelExact(const SpriteVertex* vertices, int vertexCount, const PixelMapping& mapping);

} // namespace Kest3
