#pragma once
#include "engine/audio/Sound.h"
#include "game/IGameItem.h"

namespace RUV {

// Plays a sound (path under the data folder, registered as a tag in group "RunSound") behind the
// next step's fully covered veil until the sound ends. Keys: "Volume" (percent), "Instant" (play
// once; without it the sound loops).
class RunSound : public IGameItem {
public:
    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override;
    bool leaveRequested() override { return false; }
    // Stops a looped voice a click ended; a sound that ended by itself has nothing left.
    void destroy() override;
    int stepKind(const ParamList&) override { return Instant; }

private:
    ILoading* next_ = nullptr;
    Kest3::VoiceHandle voice_ = Kest3::NoVoice;
    bool endsOnClick_ = false;
};

} // namespace RUV
