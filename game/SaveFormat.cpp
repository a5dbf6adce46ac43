/*
 * Connects the story runner to the shared save location. load copies the working location out.
 * save moves it one step past the finished step, mirrors it into the current profile and writes
 * the whole save file.
 */
#include "game/SaveFormat.h"

#include "game/SaveFile.h"

#include <cstdio>

namespace RUV {

void SaveFormat::load(int32_t& stepValue, int32_t& playTime) {
    // Reads only the working copy in memory; the save file is not opened here.
    const SaveLocation& location = Profiles().location;
    stepValue = location.stepValue;
    playTime = location.playTime;
    std::printf("-------- Loaded line %d!\n", location.stepValue);
}

void SaveFormat::save(int32_t completedStep, int32_t playTime, int32_t) {
    GameProfiles& state = Profiles();
    // Wraps instead of overflowing on an absurd index; real stories are far shorter.
    state.location.stepValue = static_cast<int32_t>(static_cast<uint32_t>(completedStep) + 1u);
    state.location.playTime = playTime;
    if (state.current) {
        state.current->stepValue = state.location.stepValue;
        state.current->playTime = state.location.playTime;
    }
    // Its result is ignored, so the working location and profile stay updated even when the file
    // write fails.
    WriteSaveFile();
    std::printf("-------- Saved line %d!\n", state.location.stepValue);
}

} // namespace RUV
