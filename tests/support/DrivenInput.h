#pragma once
// A clock that moves only when a test says so, and pointer and key input fed through the engine's
// real input pipeline, for tests that drive the game's frames by hand.
#include <cstdint>

namespace qftest {

// The engine clock stands at `startMs` until advanced. Anything that waits on the clock (the sound
// manager's stop-all fade) must run after stopFakeClock.
void startFakeClock(int64_t startMs);
void advanceClock(int64_t ms);
void stopFakeClock();

// One input update with the primary button at (x, y), held or not.
void pointerAt(int x, int y, bool down);
// One input update with an engine key code pressed or released.
void pressKey(int code, bool down);
// One input update with a typed character queued.
void typeCharacter(char16_t character);

} // namespace qftest
