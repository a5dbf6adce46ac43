/*
 * Plays one sound as a step. start registers the sound and plays it, looping unless the line has
 * "Instant". frame keeps the next step's veil fully drawn and stops a looped voice on any pointer
 * button. The step is finished once the voice is no longer playing.
 */
#include "game/story/RunSound.h"

#include "engine/platform/Input.h"
#include "game/Loading.h"
#include "game/sound/SoundManager.h"
#include "game/scene/SceneLayer.h"
#include "game/story/StepKeys.h"
#include "game/story/TimedPhase.h"
#include "ximage/ParamList.h"

#include <cstdio>

namespace RUV {

void RunSound::start(const StartArgs& args) {
    next_ = args.nextLoading;
    const std::string tag = WithDataPrefix(args.main);
    // A missing line counts as having no Instant, so the sound loops.
    const bool loop = !(args.line && args.line->has("Instant"));
    endsOnClick_ = loop;
    if (loop) {
        // A looped voice never stops by itself; without a way out only closing the window would end it.
        std::printf("%s loops without Instant: a click ends it\n", DescribeStep("RunSound", args.main).c_str());
    }
    SoundManager& sounds = SoundManager::Instance();
    sounds.registerSound(tag, "RunSound");
    voice_ = sounds.play(tag, args.line ? VolumeOf(*args.line) : 1.0f, loop, false);
}

void RunSound::frame() {
    if (next_) next_->drawFadeOut(next_->fadeOutTime());
    if (endsOnClick_ && Kest3::MouseButtons(0) != 0) SoundManager::Instance().stop(voice_, false);
}

bool RunSound::isFinished() { return Kest3::GetVoiceState(voice_) != Kest3::VoicePlay; }

void RunSound::destroy() {
    if (Kest3::GetVoiceState(voice_) == Kest3::VoicePlay) SoundManager::Instance().stop(voice_, false);
    voice_ = Kest3::NoVoice;
}

} // namespace RUV
