/*
 * Draws an image's own state and then each live particle it holds. draw picks which states to
 * show, and drawState turns a state's position, texture offset, colour, alpha and rotation,
 * together with the caller's offset and scale, into one Picture::Draw call. The picture comes from
 * the state's current frame or from the single image.
 */
#include "engine/render/Render.h"
#include "ximage/Numbers.h"
#include "ximage/XImage.h"

#include <cmath>

void XImage::draw(float ox, float oy, float sx, float sy, float k) {
    if (particleTemplate || state.dead) return;
    // A paused image hides its own state, but its particles still draw; particles use their
    // owner's look and ignore the fade factor k.
    if (!paused) drawState(state, *this, ox, oy, sx, sy, k);
    for (const auto& p : particles)
        if (!p.dead && p.owner) drawState(p, *p.owner, ox, oy, sx, sy, 1.0f);
}

void XImage::drawState(const XImageState& s, const XImage& look, float ox, float oy, float sx, float sy, float k) const {
    Kest3::Picture* picture = nullptr;
    float px, py;
    int32_t blendCode;
    if (!look.frames.empty()) {
        // An out-of-range frame index draws nothing rather than falling back to another frame.
        if (s.frame < 0 || static_cast<std::size_t>(s.frame) >= look.frames.size()) return;
        const XImageFrame& f = look.frames[static_cast<std::size_t>(s.frame)];
        picture = f.picture.get();
        px = (s.x0 + ox + s.p[PX] + f.dx) * sx;
        py = (s.y0 + oy + s.p[PY] + f.dy) * sy;
        blendCode = f.blend;
    } else {
        picture = look.image.get();
        px = (s.x0 + ox + s.p[PX]) * sx;
        py = (s.y0 + oy + s.p[PY]) * sy;
        blendCode = look.blend;
    }
    if (!picture) return;
    const auto channel = [](float v) -> uint32_t {
        const int64_t c = truncToInt(v);
        return static_cast<uint32_t>(c < 0 ? 0 : (c > 255 ? 255 : c));
    };
    // Alpha is clamped to 0..255, so an alpha of 0.5 with k 1 gives 127.
    const int64_t alpha = truncToInt(k * s.p[PAlpha] * 255.0f);
    const uint8_t alphaByte = static_cast<uint8_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    const float turn = std::fmod(s.p[PRotation], 360.0f);
    // fmod keeps the sign, so -90 stays -90; a turn of 90 gives 1024.
    const int32_t angle = truncToInt32(turn * 11.377778f);
    const uint32_t colour = 0xFF000000u | channel(s.p[PR]) << 16 | channel(s.p[PG]) << 8 | channel(s.p[PB]);
    // Texture offsets are passed negated, a zero width or height is passed as -1, and a scale of
    // 1.0 is passed as 4096.
    picture->Draw(static_cast<float>(truncToInt32(px)), static_cast<float>(truncToInt32(py)), -1.0f,
                  truncToInt32(-s.p[PU]), truncToInt32(-s.p[PV]), look.width != 0 ? look.width : -1,
                  look.height != 0 ? look.height : -1, alphaByte, angle, colour, static_cast<uint32_t>(blendCode),
                  Kest3::PivotCentre, Kest3::PivotCentre, truncToInt32(sx * 4096.0f), truncToInt32(sy * 4096.0f));
}
