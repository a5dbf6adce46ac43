#pragma once
// Shared by the GUI tests: a real window with Mesa's OpenGL, the pointer and typed characters fed as
// device events through the engine's input pipeline, frames run the way the game's loop runs them,
// and screen folders written with the content library.
#include <cstdint>
#include <string>
#include <vector>

#include "content/ArtFolder.h"
#include "content/Image.h"

class ScreenManager;

namespace guitest {

// Opens the window and the render facade once per process, 1024 x 768 logical.
bool startWindow();

// Device events stamped now; the next frame's pump folds them into the polled state.
void pointerMove(int x, int y);
void pointerDown(int x, int y);
void pointerUp(int x, int y);
void typeCharacter(uint32_t character);

// One pass of the game loop: pump, manager update with the polled pointer, draw (the frame is ended
// without presenting so that its pixels can be read back).
void frame(ScreenManager& manager);
std::vector<uint32_t> frameAndGrab(ScreenManager& manager);
void frames(ScreenManager& manager, int count);
// Frames until the current screen has faded in, for at most half a minute of real time: the fade is
// timed by the clock and its pictures come from the background loader, so a count of frames is too
// short on a fast loop and too long on none. False when it never showed.
bool frameUntilShown(ScreenManager& manager);
// Press, hold over two updates, release, and let two more updates see the release.
void click(ScreenManager& manager, int x, int y);

// The pixel at (x, y) of a grabbed screen as 0xRRGGBB.
uint32_t rgbAt(const std::vector<uint32_t>& screen, int x, int y);
bool nearRgb(const std::vector<uint32_t>& screen, int x, int y, uint32_t rgb, int tolerance = 4);

// A picture of one colour (0xAARRGGBB).
qfcontent::Image solid(int width, int height, uint32_t argb);

// A `<screen ...>` settings layer (an invisible one-pixel picture).
void addSettings(qfcontent::ArtFolder& folder, const std::string& file, const std::string& name);

// A screen painted in one colour by a full-screen layer control "paint", fading in and out over 0.2 s
// through `fade` ("white" or "black"; empty: no fades).
qfcontent::ArtFolder paintedScreen(uint32_t argb, const std::string& fade = "white");

// A font the tests' styles can name: `font.png` and `font.data` in `folder` (DejaVu Sans, 20 pixels).
bool writeTestFont(const std::string& folder);

} // namespace guitest
