#pragma once
#include <cstdint>

namespace Kest3 { class Picture; }
class BitmapFont;

namespace RUV {

// Process-wide single instances set up by the front end's start-up and used across the game layer.
// Main thread only. They are never destroyed, so nothing draws through a dead object at exit.

// `Data/blank.png`: stretched over the screen and tinted for every veil.
Kest3::Picture& BlankPicture();
// `Data/font.png` with `Data/font.data`.
BitmapFont& GlobalFont();
// `data/cursor.png`, loaded by the front end in full screen only (released otherwise).
Kest3::Picture& SoftwareCursor();
// Queues the software cursor at the pointer position when its picture has arrived; every frame loop
// that owns the screen (menus, story steps, nested scene steps) calls it last before the frame ends.
void DrawSoftwareCursor();
// Colour of texts whose colour string is absent or too short (ARGB).
uint32_t& DefaultTextColour();
// The hint meter's charge base time in milliseconds, shared by every scene: the story runner sets it
// to 0 at the start of a run, and scene interfaces move it as hints are used and refunded.
int64_t& HintChargeBase();

} // namespace RUV
