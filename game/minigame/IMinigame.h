#pragma once
#include "game/IGameItem.h"

namespace RUV {

// A puzzle step. Every minigame is created once with the story registry and reused for every run, so
// `start` sets all run state afresh and `destroy` leaves the instance ready for the next run.
class IMinigame : public IGameItem {
public:
    // Minigames take the screen like scenes and dialogs, so the runner fades them the same way.
    int stepKind(const ParamList&) override { return SceneLike; }
};

} // namespace RUV
