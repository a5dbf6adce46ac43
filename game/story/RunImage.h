#pragma once
#include <memory>

#include "game/IGameItem.h"
#include "game/story/TimedPhase.h"

namespace Kest3 { class Picture; }

namespace RUV {

// A picture (path under the data folder) centred on the screen, fading in, shown for "Time"
// milliseconds or until a click ("AllowClick"), then fading out through the next step's screen.
class RunImage : public IGameItem {
public:
    RunImage();
    ~RunImage() override;

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return timing_.phase() == Phase::Done; }
    bool leaveRequested() override { return false; }
    void destroy() override;
    int stepKind(const ParamList&) override { return Timed; }

    Phase phase() const { return timing_.phase(); }

private:
    TimedPhase timing_;
    std::unique_ptr<Kest3::Picture> picture_;
};

} // namespace RUV
