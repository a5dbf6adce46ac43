#pragma once
#include <string>

#include "Playthrough.h"

// Full screen captures the pointer and puts it back in the middle of the window every frame, so a move
// to a place never reaches the game; only how far the pointer went does. The harness therefore pushes
// the pointer into the window's top-left corner, where the game holds it at (0, 0), and moves it from
// there by relative steps. Before a press it makes sure the game's software cursor is drawn where the
// press will land: without it a full-screen player has no pointer at all. Positions are in the game's
// picture, as the session's screenshots show it.
namespace qfe2e {

// Pushes the pointer into the top-left corner, far enough for any window.
void homeCapturedPointer();

// Pushes the pointer into the bottom-right corner, where the cursor is drawn off the picture: out of the
// way of what the checks look at, and over no control.
void parkCapturedPointer();

// Moves the pointer from the corner to (x, y) and waits until the software cursor is drawn there; an
// error text when it never is.
std::string moveCapturedPointer(const Session& s, int x, int y);

// Moves the pointer from (x, y) to (toX, toY) by relative steps, as a drag goes.
bool walkCapturedPointer(const Session& s, int x, int y, int toX, int toY);

} // namespace qfe2e
