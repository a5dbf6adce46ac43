#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/DisplayModes.h"

namespace Kest3 {

enum WindowMode { FullScreen = 0, FixedWindow = 1, FramedWindow = 2 };

// ---- Video settings (main thread) --------------------------------------------------------------
// Stores the request (full screen -> FullScreen, else FramedWindow); reopens an existing window;
// the first request also sets the logical size when none is set yet.
void SetVideoMode(int width, int height, bool fullScreen);
void SetLogicalSize(int width, int height);
void SetWindowTitle(const std::u16string& title);
void UpdateScreenSize();  // screen size := the client size kept by the window owner
int ScreenWidth();
int ScreenHeight();
int LogicalWidth();
int LogicalHeight();
void SetMouseFree(bool free);

// ---- The window host used by the OpenGL device ------------------------------------------------
// The device owns the window; the platform layer does the SDL work on its behalf.
// The two call each other (window -> owner -> device -> OpenWindow -> size callbacks), and this stays:
// SetVideoMode and SetWindowTitle on an open window must reconfigure it and its GL state at once, on
// the calling thread, before they return, because callers draw the very next frame at the new size.
// Reporting the change through the event queue would let one frame be drawn with the old viewport,
// and the device would still have to call back into the platform to reopen the window. The cycle goes through this one interface only.
class IWindowOwner {
public:
    virtual ~IWindowOwner() = default;
    // Opens or reopens the window with the stored mode, size and title (SetVideoMode/SetWindowTitle
    // on an existing window call this).
    virtual void ReopenWindow() = 0;
    // The client area changed size (screen render target rectangle and viewport follow it).
    virtual void ClientResized(int width, int height) = 0;
    // The screen render target's size, read by UpdateScreenSize.
    virtual void ScreenTargetSize(int& width, int& height) = 0;
};
void SetWindowOwner(IWindowOwner* owner);  // nullptr: the platform keeps the client size itself

struct WindowRequest {
    WindowMode mode = FramedWindow;
    int width = 1024;
    int height = 768;
    std::u16string title;
};
WindowRequest CurrentWindowRequest();

// Creates the SDL window with an OpenGL compatibility context current on the calling thread, or
// reconfigures the existing one in place (the context and every GL object survive). `width` and
// `height` are in/out: the client size actually used is written back. False when no window or context
// could be made.
bool OpenWindow(WindowMode mode, int& width, int& height, const std::u16string* title);
bool WindowExists();
// Why the last OpenWindow failed, in words for a console line ("no display", "no window",
// "no OpenGL 1.x context"); empty after a success.
const char* WindowOpenFailure();

// Rendering contexts that share textures with the window's. Created on the main thread; a worker makes
// one current on itself with MakeGLContextCurrent. Null when unavailable.
void* CreateSharedGLContext();
bool MakeGLContextCurrent(void* context);  // nullptr: no context current on the calling thread
void DeleteGLContext(void* context);
bool MakeWindowContextCurrent();

struct FrameCounters {
    int drawCalls = 0;
    int subDrawCalls = 0;
    int triangles = 0;
};
// End of a frame: the background sleep, the buffer swap, the pacing wait and the status line on an
// empty title. `waitFor`, when given, spends the pacing wait (the microseconds of real time it is
// handed) instead of a plain sleep, so the frame's owner can do useful work in it. Real time, not the
// engine clock: a test that moves the engine clock by hand would otherwise never see the wait end.
void PresentWindow(const FrameCounters& counters, const std::function<void(uint64_t)>& waitFor = {});
void SetSleepInBackground(bool on);  // "NO_SLEEP" turns it off

// The window's title as UTF-8 (what the window system shows).
std::string Utf16ToUtf8(const std::u16string& text);

// ---- Display modes --------------------------------------------------------------------------
// The display-mode services full screen needs. The default speaks to SDL; tests put their own in
// place because a virtual X server cannot switch modes.
class IDisplayBackend {
public:
    virtual ~IDisplayBackend() = default;
    virtual std::vector<DisplayModeInfo> Modes() = 0;
    virtual DisplayModeInfo Desktop() = 0;
    virtual bool EnterFullScreen(const DisplayModeInfo& mode) = 0;  // true when the mode applied
    virtual void EnterDesktopFullScreen() = 0;                      // cover the desktop, no mode change
    virtual void LeaveFullScreen() = 0;                              // the desktop mode comes back
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
};
void SetDisplayBackendForTesting(IDisplayBackend* backend);  // nullptr: SDL again

// The full-screen mode last applied, if any (a copy is applied again when the window regains focus).
bool FullScreenModeApplied(DisplayModeInfo* mode = nullptr);

// ---- Window state flags (main thread) -------------------------------------------------------
bool WindowActive();        // follows focus gained / lost
bool CursorShown();         // false while the pointer is captured
bool QuitRequested();

} // namespace Kest3
