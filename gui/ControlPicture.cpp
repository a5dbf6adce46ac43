/*
 * Wraps one engine picture per control layer. acquire loads it lazily and keeps it until release.
 * draw and opaqueAt do nothing, or return false, while it is unloaded; contains uses only the
 * placed rectangle, so it needs no texture.
 */
#include "gui/ControlPicture.h"

#include "engine/render/Render.h"
#include "gui/Super_Control.h"

ControlPicture::ControlPicture() = default;
ControlPicture::~ControlPicture() = default;
ControlPicture::ControlPicture(ControlPicture&&) noexcept = default;
ControlPicture& ControlPicture::operator=(ControlPicture&&) noexcept = default;

uint32_t ControlPicture::blendCode(std::string_view blendMode) {
    if (blendMode == "BlendMode.SCREEN") return 7;
    if (blendMode == "BlendMode.MULTIPLY") return 3;
    return 1;
}

bool ControlPicture::acquire() {
    // An unfound picture has an empty file, so acquire fails for it without touching the engine.
    if (file.empty()) return false;
    if (picture_) return true;
    auto picture = std::make_unique<Kest3::Picture>();
    // picture_ is set only after a successful load, so a failed load leaves loaded() false and a
    // later acquire tries again.
    if (!picture->Load(file)) return false;
    picture_ = std::move(picture);
    return true;
}

void ControlPicture::release() { picture_.reset(); }

bool ControlPicture::loaded() const { return picture_ != nullptr; }

void ControlPicture::draw(int atX, int atY, const Super_Control* settings, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight) const {
    if (!picture_) return;
    const uint8_t alpha = settings ? settings->alpha : 255;
    const int32_t angle = settings ? settings->angle : 0;
    const int32_t scaleX = settings ? settings->scaleX : Kest3::UnitScale;
    const int32_t scaleY = settings ? settings->scaleY : Kest3::UnitScale;
    picture_->Draw(float(atX), float(atY), -1.0f, sourceX, sourceY, sourceWidth, sourceHeight, alpha, angle,
                   0xFFFFFFFFu, blend, Kest3::PivotCentre, Kest3::PivotCentre, scaleX, scaleY);
}

bool ControlPicture::contains(float px, float py) const {
    // The comparisons are strict, so edges are excluded: a picture 10 wide at x = 0 contains px
    // only strictly between 0 and 10.
    return px > float(x) && px < float(x + width) && py > float(y) && py < float(y + height);
}

bool ControlPicture::opaqueAt(float px, float py) const {
    if (!picture_ || !contains(px, py)) return false;
    picture_->IsReady();
    // Texel coordinates are taken relative to the placed corner, and the texel's top byte is
    // tested as alpha.
    const uint32_t texel = picture_->GetPixel(int(px) - x, int(py) - y);
    return (texel >> 24) != 0;
}
