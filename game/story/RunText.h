#pragma once
#include <memory>
#include <string>

#include "game/IGameItem.h"
#include "game/story/TimedPhase.h"

namespace Kest3 { class Picture; }

namespace RUV {

// A text of section "runtext" centred over a background picture, fading in, shown for "Time"
// milliseconds or until a click ("AllowClick"), then fading out. Keys: "Color" (colour string,
// opaque white without it), "Time", "Background" (picture under `Data/`, default "loading"),
// "AllowClick".
class RunText : public IGameItem {
public:
    RunText();
    ~RunText() override;

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return timing_.phase() == Phase::Done; }
    bool leaveRequested() override { return false; }
    // The background stays loaded for the next text step, which often shows the same picture.
    void destroy() override {}
    int stepKind(const ParamList&) override { return Timed; }

    // Observers for tests.
    Phase phase() const { return timing_.phase(); }
    uint32_t colour() const { return colour_; }
    float textOpacity() const { return textOpacity_; }
    const std::u16string& text() const { return text_; }

private:
    TimedPhase timing_;
    std::u16string text_;
    uint32_t colour_ = 0xFFFFFFFFu;
    float textOpacity_ = 255.0f;
    std::unique_ptr<Kest3::Picture> background_;
};

} // namespace RUV
