/*
 * Prints one console line naming the skipped minigame and its main argument.
 */
#include "game/minigame/PendingMinigame.h"

#include <cstdio>

namespace RUV::Minigame {

void PendingMinigame::start(const StartArgs& args) {
    std::printf("[MINIGAME] %s (%s) is not available in this build; skipping it\n", name_.c_str(), args.main.c_str());
}

} // namespace RUV::Minigame
