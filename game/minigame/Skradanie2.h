#pragma once
#include <memory>
#include <vector>

#include "engine/audio/Sound.h"
#include "game/minigame/SneakRun.h"

namespace RUV::Minigame {

// Sneaking while the art decides the danger: it is on while the board's animation "r1" is awake, so
// its sleep, lifetime and on-death settings make the rhythm. In the stone rooms the stones are heard
// falling while it lasts, and the rooms chain: room 3's exit leads to room 2, room 2's to room 1, and
// only room 1's exit ends the crossing. An exit taken during the danger counts as caught.
class Skradanie2 : public SneakRun {
public:
    Skradanie2();

    // Observers for tests and diagnostics.
    bool stonesPlaying() const { return stonesOn_; }
    Kest3::VoiceHandle stonesVoice() const { return stones_; }
    std::size_t roomsLeft() const { return leftRooms_.size(); }

private:
    void registerOwnSounds() override;
    void resetDanger() override;
    void stepDanger() override;
    void watchPanes() override;
    void exitClicked() override;
    void silenceDanger() override { stopStones(); }
    bool animationsOn() const override { return animationsOn_; }
    void atExit() override;
    void endRun() override;

    bool stoneRoom() const;
    void startStones();
    void stopStones();
    void nextRoom(const char* room, bool wide);

    // The sets of the rooms already left stay alive until the crossing is destroyed.
    std::vector<std::unique_ptr<XImageSet>> leftRooms_;
    Kest3::VoiceHandle stones_ = Kest3::NoVoice;
    bool stonesOn_ = false;
    bool animationsOn_ = true;
};

} // namespace RUV::Minigame
