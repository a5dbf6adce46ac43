#pragma once
#include <gtest/gtest.h>

// The boards of the sneaking minigames, written with the content library, and a frame loop on the
// tests' own clock so the crossing's rhythm (a step every sixth of a second) is exact.
#include <cstdint>
#include <string>
#include <vector>

#include "MinigameHarness.h"
#include "content/ArtFolder.h"
#include "game/minigame/SneakRun.h"
#include "support/DrivenInput.h"

namespace mgtest {

constexpr int kSpotY = 320, kSpotSize = 80;
constexpr int kMarkX = 880, kMarkY = 450;  // the danger mark, 100 x 100
constexpr int kExitX = 880, kExitY = 300;  // the exit, 100 x 100
constexpr qfcontent::Argb kGround = qfcontent::argb(255, 30, 30, 40), kSpot = qfcontent::argb(255, 150, 150, 170),
                          kSpotUsed = qfcontent::argb(255, 90, 60, 150), kSafe = qfcontent::argb(255, 40, 200, 60),
                          kDanger = qfcontent::argb(255, 220, 40, 40), kExit = qfcontent::argb(255, 240, 220, 40);
inline int spotX(int k) { return 40 + k * 110; }

// The board of a crossing of `pathLength`: the ground, "Zelka0" … "Zelka<n-2>" in a row, the two danger
// marks on one place, "Kard0" and the exit. `danger` is the descriptor of an animation "r1" (for example
// "sleep=1000 lifetime=1000"), none when empty; `without` names a control left out.
qfcontent::ArtFolder sneakBoard(int pathLength, const std::string& danger = "", const std::string& without = "");
// The falling stones, long enough to be still playing while a test looks at them.
void writeStonesSound();

// Starts the tests' clock ahead of every earlier start, so no clock reading ever goes back.
void startSneakClock();
// A frame that is drawn but not presented: presenting paces itself by the clock, which here stands.
void stillFrame(RUV::IGameItem& game);
// The board as the player sees it: the crossing shows her position after drawing, so a change shows
// in the frame after it.
std::vector<uint32_t> look(RUV::IGameItem& game);
// A frame after the clock moved `ms` on; the default moves the crossing by exactly one step.
constexpr int64_t kStepMs = 170;
void tick(RUV::IGameItem& game, int64_t ms = kStepMs);
// Frames of 17 ms until `done` holds; whether it did within `maxFrames`.
bool tickUntil(RUV::IGameItem& game, const std::function<bool()>& done, int maxFrames = 600, int64_t ms = 17);
// A click through the input pipeline while the clock stands, then the frame whose update reports it.
void clickStill(RUV::IGameItem& game, int x, int y);
inline void clickSpot(RUV::IGameItem& game, int k) { clickStill(game, spotX(k) + kSpotSize / 2, kSpotY + 40); }
// Closes the open dialog or help box with its close button as the clock runs.
void closePane(RUV::Minigame::SneakRun& game);
// Starts a crossing on the tests' clock and closes whatever pane it opens to introduce itself.
void startCrossing(RUV::Minigame::SneakRun& game, const std::string& main, bool wide = false);
// Fills the hint meter and presses the hint button.
void useHintStill(RUV::IGameItem& game);
// Opens the leave popup with the menu button and answers "yes".
void leaveStill(RUV::IGameItem& game);
// Steps until the danger has just ended: the next steps are safe ones.
bool untilSafePhase(RUV::Minigame::SneakRun& game);
// Clicks every spot in a safe moment; from the last spot she walks on to the exit by herself, exactly
// `walkSteps` steps after she stepped onto it.
bool walkToExit(RUV::Minigame::SneakRun& game, int walkSteps = 16);

// Runs one crossing on its own clock from its start to her standing at the exit, which then shows.
void expectReachesExit(RUV::Minigame::SneakRun& game, const std::string& main, bool wide, int pathLength,
                       int walkSteps = 16);

// A crossing of class `Game` on the tests' clock, destroyed at the end when it was started.
template <class Game> class SneakTest : public ::testing::Test {
protected:
    void SetUp() override { startSneakClock(); }
    void TearDown() override {
        // Stopping every sound at the end waits on the clock, so the real one must run again first.
        qftest::stopFakeClock();
        if (started_) game_.destroy();
    }
    void start(const std::string& main, bool wide = false) {
        started_ = true;
        startCrossing(game_, main, wide);
    }

    Game game_;
    bool started_ = false;
};

} // namespace mgtest
