#pragma once
// Platform-internal: the size the window really has on screen.
#include <SDL.h>

namespace Kest3::detail {

// The window's drawable size in pixels as the window system has it now. SDL's own record is not
// enough: without a window manager a full-screen request leaves the window at its old size while SDL
// reports the desktop's. False when the size cannot be read.
bool ReadDrawableSize(SDL_Window* window, int& width, int& height);

} // namespace Kest3::detail
