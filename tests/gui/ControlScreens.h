#pragma once
// Shared by the tests of the control kinds: a screen on a plain ground, showing it, and the pointer
// gestures the controls answer to, all through GuiHarness's real input pipeline.
#include <cstdint>
#include <string>

#include "content/ArtFolder.h"

class ScreenManager;

namespace guitest {

// A 1024 x 768 screen whose first control paints everything in `ground`.
qfcontent::ArtFolder screenOnGround(uint32_t ground);
// Switches to the screen at `path` at once and runs frames until it is shown; false when it is not.
bool showScreen(ScreenManager& manager, const std::string& path);
// Presses at one point, holds over two updates, releases at another; true when the two-part `control`
// reported a click in one of the updates that followed.
bool clickSeen(ScreenManager& manager, const std::string& control, int fromX, int fromY, int toX, int toY);
// Presses, holds over two updates, moves in one step, holds two more, releases, and lets two updates
// see the release.
void dragPointer(ScreenManager& manager, int fromX, int fromY, int toX, int toY);

// A key of the engine's key array (arrows 130 to 133) going down or up, as a device event stamped now.
void keyDown(int code);
void keyUp(int code);

} // namespace guitest
