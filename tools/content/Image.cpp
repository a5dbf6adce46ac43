/*
 * Implements colour mixing and a bounds-checked picture in straight-alpha RGBA. Outside the
 * picture, at reads 0 and set and blend do nothing, so drawing code may run past the edges. Pixels
 * are stored as R, G, B, A bytes and converted to and from 0xAARRGGBB on each access.
 */
#include "content/Image.h"

#include <algorithm>

namespace qfcontent {

Argb mix(Argb a, Argb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Rounds to nearest: mixing 0 and 255 at t = 0.5 gives 127.5 + 0.5, stored as 128.
    auto channel = [t](int x, int y) { return int(float(x) + (float(y) - float(x)) * t + 0.5f); };
    return argb(channel(alphaOf(a), alphaOf(b)), channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)),
                channel(blueOf(a), blueOf(b)));
}

Image::Image(int width, int height, Argb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      rgba_(size_t(width_) * size_t(height_) * 4) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) set(x, y, fill);
}

Argb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return argb(p[3], p[0], p[1], p[2]);
}

void Image::set(int x, int y, Argb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = uint8_t(redOf(colour));
    p[1] = uint8_t(greenOf(colour));
    p[2] = uint8_t(blueOf(colour));
    p[3] = uint8_t(alphaOf(colour));
}

void Image::blend(int x, int y, Argb colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = float(alphaOf(colour)) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    if (sa <= 0.0f) return;
    Argb dst = at(x, y);
    float da = float(alphaOf(dst)) / 255.0f;
    // Straight-alpha source-over. Take an opaque colour at coverage 0.5 on a transparent pixel: sa
    // = 0.5, da = 0 and oa = 0.5. The channels keep the colour's own values and alpha becomes 128.
    // oa cannot be 0 here because sa > 0 was checked above.
    float oa = sa + da * (1.0f - sa);
    auto channel = [&](int s, int d) {
        return int((float(s) * sa + float(d) * da * (1.0f - sa)) / oa + 0.5f);
    };
    set(x, y, argb(int(oa * 255.0f + 0.5f), channel(redOf(colour), redOf(dst)),
                   channel(greenOf(colour), greenOf(dst)), channel(blueOf(colour), blueOf(dst))));
}

void Image::draw(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) blend(x + sx, y + sy, src.at(sx, sy));
}

Image Image::crop(int x, int y, int width, int height) const {
    // Source pixels outside the picture read as 0, so a crop past the edge is padded with
    // transparency.
    Image out(width, height);
    for (int oy = 0; oy < out.height(); ++oy)
        for (int ox = 0; ox < out.width(); ++ox) out.set(ox, oy, at(x + ox, y + oy));
    return out;
}

} // namespace qfcontent
