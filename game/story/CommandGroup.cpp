/*
 * Registers the story steps for scene commands under the names a story line uses for them. These
 * cover background, music, preloading and unloading, text, sound, image and the game's end, and
 * each name gets its own newly made step object.
 */
#include "game/story/InstantSteps.h"
#include "game/story/RunImage.h"
#include "game/story/RunSound.h"
#include "game/story/RunText.h"
#include "game/story/StoryRegistry.h"

namespace RUV {

void StoryRegistry::registerCommands() {
    registerStep("SetBackground", std::make_unique<SetBackground>());
    registerStep("RunMusic", std::make_unique<RunMusic>());
    registerStep("StopMusic", std::make_unique<StopMusic>());
    registerStep("PreLoad", std::make_unique<PreLoad>());
    registerStep("UnLoad", std::make_unique<UnLoad>());
    registerStep("RunText", std::make_unique<RunText>());
    registerStep("RunSound", std::make_unique<RunSound>());
    registerStep("RunImage", std::make_unique<RunImage>());
    registerStep("EndGame", std::make_unique<EndGame>());
}

} // namespace RUV
