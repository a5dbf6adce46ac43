#pragma once
// Platform-internal: the state the window, the pump and the debug menu share. Main thread only,
// except `window`, `context` and `helper`, which workers read while making their own contexts
// current (they never change after the window is open).
#include "engine/platform/DisplayModes.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PointerTracker.h"
#include "engine/platform/StatusLine.h"
#include "engine/platform/Window.h"

#include <SDL.h>

namespace Kest3::detail {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Window* helper = nullptr;  // hidden 1x1 window that worker contexts are made current on

    WindowRequest request;         // mode, size and title asked for
    WindowMode mode = FramedWindow; // what the open window has
    int width = 0, height = 0;      // its client size as opened
    int clientWidth = 0, clientHeight = 0;  // the screen's size while no window owner keeps it
    int logicalWidth = 0, logicalHeight = 0;
    int screenWidth = 0, screenHeight = 0;

    bool active = true;
    bool freeRequested = true;
    bool quitRequested = false;
    bool sleepInBackground = true;
    bool fullScreenApplied = false;
    DisplayModeInfo savedMode;

    IWindowOwner* owner = nullptr;
    IDisplayBackend* displayBackend = nullptr;  // null: SDL
    PointerTracker pointer;
    StatusLine statusLine;
    FramePacer pacer;
};

WindowState& WindowStateRef();
IDisplayBackend& DisplayBackend();

// Pointer capture and release, as the focus handling and SetMouseFree need them.
void CapturePointer();
void ReleasePointer();

// The window procedure: one SDL event through the message stage and the window's own reactions.
// The pump calls it for every event; opening the window feeds it a synthetic size change.
void DispatchSdlEvent(const SDL_Event& event);

// Drawing and the pointer mapping follow the window's real drawable size whenever it differs from the
// size they use (DrawableSize.h tells why it can). True when they changed.
bool FollowDrawableSize();

// The refresh rate of the display the window is on; 0 when the window system does not say.
int refreshRate(SDL_Window* window);

} // namespace Kest3::detail
