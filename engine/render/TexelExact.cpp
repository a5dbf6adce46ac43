/*
 * Decides whether sprite quads can be drawn with nearest sampling and still look the same.
 * IsTexelExact turns each vertex into window pixels and texels, then axisIsShift tests each axis
 * of each quad for a mirrored or plain whole-texel shift.
 */
#include "engine/render/TexelExact.h"

#include <cmath>

namespace Kest3 {

namespace {

// Rounding in the 2D-space floats stays far below this at any window size.
constexpr float Tolerance = 1.0f / 256;

// Whole within Tolerance, so 12.003 counts as 12.
bool isWhole(float value) { return std::fabs(value - std::nearbyint(value)) <= Tolerance; }

// One axis of one quad: texel = pixel * direction + shift, with direction ±1 and a whole shift.
bool axisIsShift(const float pixels[4], const float texels[4]) {
    // Direction stays 0 when all four pixel coordinates coincide, and then the quad is refused.
    float direction = 0;
    for (int i = 1; i < 4 && direction == 0; ++i) {
        const float span = pixels[i] - pixels[0];
        if (std::fabs(span) > Tolerance) direction = (texels[i] - texels[0]) / span;
    }
    // Example: pixels 10,42,42,10 with texels 0,32,32,0 give direction 1 and shift -10, so every
    // vertex matches.
    if (std::fabs(std::fabs(direction) - 1.0f) > Tolerance) return false;
    direction = direction > 0 ? 1.0f : -1.0f;
    const float shift = texels[0] - direction * pixels[0];
    if (!isWhole(shift)) return false;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(texels[i] - direction * pixels[i] - shift) > Tolerance) return false;
    return true;
}

} // namespace

bool IsTexelExact(const SpriteVertex* vertices, int vertexCount, const PixelMapping& m) {
    // Partial quads and empty or zero-sized targets and textures never count as exact.
    if (vertexCount <= 0 || vertexCount % 4 != 0 || m.aspect <= 0 || m.viewportHeight <= 0 || m.textureWidth <= 0 || m.textureHeight <= 0)
        return false;
    const float halfWidth = float(m.viewportWidth) / 2, height = float(m.viewportHeight);
    for (int quad = 0; quad < vertexCount; quad += 4) {
        float px[4], py[4], u[4], v[4];
        for (int i = 0; i < 4; ++i) {
            const SpriteVertex& vertex = vertices[quad + i];
            // x = 0.5 lands on the viewport centre; with aspect 4/3 and width 800, x = 0.5 +
            // aspect/2 lands on 800.
            px[i] = ((2 * vertex.x - 1) / m.aspect + 1) * halfWidth;
            py[i] = vertex.y * height;
            u[i] = vertex.s * float(m.textureWidth);
            v[i] = vertex.t * float(m.textureHeight);
        }
        if (!axisIsShift(px, u) || !axisIsShift(py, v)) return false;
    }
    return true;
}

} // namespace Kest3
