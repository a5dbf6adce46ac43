/*
 * The instant story steps, each doing all its work in start: they set the loading picture, start
 * or stop music, or queue and release preloaded pictures.
 */
#include "game/story/InstantSteps.h"

#include "game/Loading.h"
#include "game/sound/SoundManager.h"
#include "game/story/Preload.h"
#include "game/story/StepKeys.h"
#include "ximage/ParamList.h"

namespace RUV {

void SetBackground::start(const StartArgs& args) {
    if (args.ownLoading) args.ownLoading->setPicture(args.main);
}

void RunMusic::start(const StartArgs& args) {
    // The word "Instant" turns off the delayed track switch.
    const bool switchTrack = !(args.line && args.line->has("Instant"));
    // Without a parameter line the volume is 1.0.
    const float volume = args.line ? VolumeOf(*args.line) : 1.0f;
    SoundManager::Instance().playMusic("Data/Music/" + args.main, volume, switchTrack);
}

void StopMusic::start(const StartArgs& args) {
    // The argument is false only when "Instant" is given.
    SoundManager::Instance().stopMusic(!(args.line && args.line->has("Instant")));
}

void PreLoad::start(const StartArgs& args) {
    // Without a parameter line nothing is queued.
    if (args.line) PreloadFolders(*args.line, args.wide);
}

void UnLoad::start(const StartArgs&) { ReleasePreloads(); }

} // namespace RUV
