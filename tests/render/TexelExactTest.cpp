// Which sprite quads sit one texel per pixel on the pixel grid (and may be sampled nearest).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/TexelExact.h"

namespace {

constexpr int Width = 1024, Height = 768;
constexpr float Aspect = float(Width) / float(Height);

// A quad given in pixels (corners in drawing order) and in texels.
struct Corner {
    float px, py, u, v;
};

std::vector<Kest3::SpriteVertex> quad(const Corner (&corners)[4], int textureWidth, int textureHeight) {
    std::vector<Kest3::SpriteVertex> vertices;
    for (const Corner& c : corners) {
        const float x = ((2 * c.px / Width - 1) * Aspect + 1) / 2;
        vertices.push_back({x, c.py / Height, c.u / float(textureWidth), c.v / float(textureHeight), 1, 1, 1, 1});
    }
    return vertices;
}

// The rectangle (x, y, w, h) in pixels showing texels (u, v) onwards, each axis stretched by `scale`.
std::vector<Kest3::SpriteVertex> rect(float x, float y, float w, float h, float u, float v, float scale = 1, int textureSide = 32) {
    const Corner corners[4] = {{x, y, u, v}, {x + w, y, u + w / scale, v}, {x + w, y + h, u + w / scale, v + h / scale}, {x, y + h, u, v + h / scale}};
    return quad(corners, textureSide, textureSide);
}

TEST(TexelExact, OnlyWholeShiftsOneTexelPerPixelQualify) {
    const Kest3::PixelMapping mapping{Aspect, Width, Height, 32, 32};
    const Corner mirrored[4] = {{10, 20, 32, 0}, {42, 20, 0, 0}, {42, 52, 0, 32}, {10, 52, 32, 32}};
    const Corner quarterTurn[4] = {{10, 20, 0, 32}, {42, 20, 0, 0}, {42, 52, 32, 0}, {10, 52, 32, 32}};
    struct Case {
        const char* name;
        std::vector<Kest3::SpriteVertex> vertices;
        bool exact;
    };
    std::vector<Kest3::SpriteVertex> twoQuads = rect(10, 20, 32, 32, 0, 0);
    const auto offGrid = rect(100.5f, 20, 32, 32, 0, 0);
    twoQuads.insert(twoQuads.end(), offGrid.begin(), offGrid.end());
    const Case cases[] = {
        {"picture at its own size", rect(10, 20, 32, 32, 0, 0), true},
        {"part of a picture", rect(0, 0, 8, 4, 16, 8), true},
        {"mirrored", quad(mirrored, 32, 32), true},
        {"half a pixel off the grid", rect(10.5f, 20, 32, 32, 0, 0), false},
        {"half a texel into the picture", rect(10, 20, 31, 32, 0.5f, 0), false},
        {"scaled by 1.5", rect(10, 20, 48, 48, 0, 0, 1.5f), false},
        {"quarter turn", quad(quarterTurn, 32, 32), false},
        {"second quad off the grid", twoQuads, false},
        {"no area", rect(10, 20, 0, 0, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kest3::IsTexelExact(c.vertices.data(), int(c.vertices.size()), mapping), c.exact) << c.name;
}

TEST(TexelExact, PaddedTextureAndRenderTargetSizesCount) {
    // A 20-texel picture padded into a 64-texel texture, drawn into a 512 x 384 target at its own size.
    const float aspect = 512.0f / 384.0f;
    auto toVertex = [&](float px, float py, float u, float v) {
        return Kest3::SpriteVertex{((2 * px / 512 - 1) * aspect + 1) / 2, py / 384, u / 64, v / 64, 1, 1, 1, 1};
    };
    const Kest3::SpriteVertex vertices[4] = {toVertex(5, 6, 0, 0), toVertex(25, 6, 20, 0), toVertex(25, 26, 20, 20), toVertex(5, 26, 0, 20)};
    EXPECT_TRUE(Kest3::IsTexelExact(vertices, 4, {aspect, 512, 384, 64, 64}));
    EXPECT_FALSE(Kest3::IsTexelExact(vertices, 4, {aspect, 1024, 768, 64, 64})) << "the same quad on the whole window is scaled";
    EXPECT_FALSE(Kest3::IsTexelExact(vertices, 3, {aspect, 512, 384, 64, 64})) << "not whole quads";
}

} // namespace
