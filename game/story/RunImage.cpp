/*
 * Shows one picture centred on the screen while the shared TimedPhase runs its fade-in and shown
 * phases. In the fade-out phase it draws the next step's veil until that veil's fade-out time
 * passes, then reports Done.
 */
#include "game/story/RunImage.h"

#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/scene/SceneLayer.h"

namespace RUV {

RunImage::RunImage() = default;

RunImage::~RunImage() = default;

void RunImage::start(const StartArgs& args) {
    timing_.begin(args, "RunImage");
    picture_ = std::make_unique<Kest3::Picture>();
    picture_->Load(WithDataPrefix(args.main));
}

void RunImage::frame() {
    float width = 0, height = 0, unused = 0;
    Kest3::GetRender()->GetLogicalSize(width, height, unused);
    if (picture_) {
        // Halves in integers: a 1024-wide screen and a 300-wide picture give x = 362.
        picture_->Draw(static_cast<float>((static_cast<int>(width) - picture_->GetWidth()) / 2),
                       static_cast<float>((static_cast<int>(height) - picture_->GetHeight()) / 2));
    }

    timing_.fadeInOrShow();
    if (timing_.phase() == Phase::FadingOut) {
        const int64_t ms = timing_.elapsed();
        ILoading* next = timing_.nextLoading();
        if (next) next->drawFadeOut(static_cast<int>(ms));
        if (!next || ms > next->fadeOutTime()) timing_.enter(Phase::Done);
    }
}

void RunImage::destroy() { picture_.reset(); }

} // namespace RUV
