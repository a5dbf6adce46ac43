#pragma once
#include "game/minigame/SneakRun.h"

namespace RUV::Minigame {

// Sneaking past a guard who looks round on a fixed rhythm: two seconds away, two seconds watching.
// The exit ends the crossing at once, whatever the guard does.
class Skradanie : public SneakRun {
public:
    Skradanie();

private:
    void resetDanger() override { rhythm_ = 0; }
    void stepDanger() override;
    void exitClicked() override;

    int rhythm_ = 0;
};

} // namespace RUV::Minigame
