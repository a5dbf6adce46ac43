/*
 * Flips the guard's danger on every twelfth step and restarts the count after each flip; a click
 * on the exit always plays the ending sound and finishes.
 */
#include "game/minigame/Skradanie.h"

namespace RUV::Minigame {
namespace {

constexpr int kStepsPerLook = 12;  // two seconds of steps

} // namespace

Skradanie::Skradanie() : SneakRun(SneakClass::Guard, "MinigameSkradanie", "SKRADANIE") {}

void Skradanie::stepDanger() {
    if (++rhythm_ < kStepsPerLook) return;
    danger_ = !danger_;
    rhythm_ = 0;
}

void Skradanie::exitClicked() {
    play("skradanie_koniec");
    finished_ = true;
}

} // namespace RUV::Minigame
