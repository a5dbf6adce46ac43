#pragma once
// Where the demo's switch boards put their controls, shared by the art and the playthrough test that
// clicks them. `height` is 768, or 576 for the wide art. Points are top-left corners.
#include "MinigameArt.h"

// The grille of the keeper's cellar window: six bars and the four brass knobs that swing them.
constexpr int kGrilleBars = 6;
constexpr int kGrilleKnobs = 4;
constexpr int kGrilleKnobSize = 90;
RingPoint grilleKnob(int knob, int height);  // knob 1..4
RingPoint grilleBar(int bar, int height);    // bar 1..6

// The harbour master's safe: ten keys, the door above them and the keys that lie behind it.
constexpr int kSafeKeys = 10;
constexpr int kSafeKeySize = 64;
RingPoint safeKey(int key, int height);      // key 1..10
RingPoint safeDoor(int height);
RingPoint safeKeyRing(int height);
