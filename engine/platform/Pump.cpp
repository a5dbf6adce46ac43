#include "engine/platform/Clock.h"
#include "engine/platform/DebugMenu.h"
#include "engine/platform/EventTranslate.h"
#include "engine/platform/Exit.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowState.h"

#include <vector>

namespace Kest3 {
namespace detail {
namespace {

void handleFocusLost() {
    WindowState& s = WindowStateRef();
    s.active = false;
    if (s.fullScreenApplied) {
        IDisplayBackend& display = DisplayBackend();
        display.LeaveFullScreen();
        display.Minimize();
    }
    ReleasePointer();
}

void handleFocusGained() {
    WindowState& s = WindowStateRef();
    s.active = true;
    if (s.fullScreenApplied) {
        IDisplayBackend& display = DisplayBackend();
        display.Restore();
        display.EnterFullScreen(s.savedMode);
    }
    if (s.freeRequested)
        ReleasePointer();
    else
        CapturePointer();
}

// The window's own part of a size change, before the message stage sees it.
void handleResized(int width, int height) {
    WindowState& s = WindowStateRef();
    if (s.mode == FullScreen) {
        if (s.window && (width != s.width || height != s.height)) SDL_SetWindowSize(s.window, s.width, s.height);
        return;
    }
    s.clientWidth = width;
    s.clientHeight = height;
    if (s.owner) s.owner->ClientResized(width, height);
}

// The message box takes the focus and gives it back; neither change is the player's, so they must
// not minimise a full-screen window or move the pointer capture.
void dropFocusEventsOfTheMenu() {
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED)
            kept.push_back(e);
    }
    if (!kept.empty()) SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
}

} // namespace

void CapturePointer() {
    WindowState& s = WindowStateRef();
    if (s.window) SDL_SetWindowMouseGrab(s.window, SDL_TRUE);
    if (s.pointer.CursorShown()) {
        SDL_ShowCursor(SDL_DISABLE);
        s.pointer.SetCursorShown(false);
    }
}

void ReleasePointer() {
    WindowState& s = WindowStateRef();
    if (s.window) SDL_SetWindowMouseGrab(s.window, SDL_FALSE);
    if (!s.pointer.CursorShown()) {
        SDL_ShowCursor(SDL_ENABLE);
        s.pointer.SetCursorShown(true);
    }
}

void DispatchSdlEvent(const SDL_Event& event) {
    WindowState& s = WindowStateRef();
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        event.window.data1 != 0 && event.window.data2 != 0)
        handleResized(event.window.data1, event.window.data2);

    // Reused between events so the pump does not allocate once it has grown.
    static std::vector<DeviceEvent> produced;
    produced.clear();
    Translation t = TranslateSdlEvent(event, TimeMicros(), s.pointer, produced);
    for (const DeviceEvent& e : produced) QueueDeviceEvent(e);

    switch (t.action) {
    case WindowAction::FocusLost: handleFocusLost(); break;
    case WindowAction::FocusGained: handleFocusGained(); break;
    case WindowAction::Close:
    case WindowAction::Quit: s.quitRequested = true; break;
    case WindowAction::DebugMenu:
        OpenDebugMenu();
        if (s.window) dropFocusEventsOfTheMenu();
        break;
    default: break;
    }
}

} // namespace detail

using detail::WindowState;
using detail::WindowStateRef;

void SetMouseFree(bool free) {
    WindowState& s = WindowStateRef();
    s.freeRequested = free;
    if (!s.active) return;
    if (free)
        detail::ReleasePointer();
    else
        detail::CapturePointer();
}

bool PumpEvents() {
    WindowState& s = WindowStateRef();
    UpdateScreenSize();
    s.pointer.ResetFrameMotion();
    SDL_Event event;
    while (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event)) detail::DispatchSdlEvent(event);
    // Size events can be missing or wrong (see DrawableSize.h); the real size decides.
    if (detail::FollowDrawableSize()) UpdateScreenSize();

    if (s.window && !s.pointer.CursorShown()) {
        // Re-centre a captured cursor so the next motion is measured from the middle of the window.
        int cx = s.pointer.ClientWidth() / 2, cy = s.pointer.ClientHeight() / 2;
        if (s.pointer.LastCursorX() != cx || s.pointer.LastCursorY() != cy) {
            s.pointer.SetLastCursor(cx, cy);
            SDL_WarpMouseInWindow(s.window, cx, cy);
        }
    }

    UpdateInput(TimeMicros());
    // The window is never destroyed by the close request: the process simply ends here.
    if (s.quitRequested) ExitProcess(0);
    return false;
}

} // namespace Kest3
