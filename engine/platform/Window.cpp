/*
 * Holds the single window's state, creates or reconfigures the SDL window with its OpenGL context,
 * and ends every frame with the swap, pacing and status line. Every public function reads or
 * writes the one WindowState from WindowStateRef, so calls must come from the main thread.
 * SetVideoMode and SetWindowTitle store a request, and on an open window they reopen it through
 * the owner or directly through OpenWindow. OpenWindow picks full screen or windowed placement
 * through the display backend, then reports the size it got through a synthetic size event and the
 * real drawable size. Worker threads get extra contexts that share with the window's, made current
 * on a hidden helper window.
 */
#include "engine/platform/Window.h"

#include "engine/platform/Clock.h"
#include "engine/platform/DrawableSize.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/platform/WindowState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Kest3 {
namespace detail {

// A function-local static, so the state exists before any other code touches it, whatever the
// order of static initialisation.
WindowState& WindowStateRef() {
    static WindowState s;
    return s;
}

namespace {

// Display-mode services backed by SDL, working on whichever display the window is on, or display 0
// before a window exists.
class SdlDisplayBackend : public IDisplayBackend {
public:
    std::vector<DisplayModeInfo> Modes() override {
        std::vector<DisplayModeInfo> modes;
        int display = currentDisplay();
        int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            // Modes SDL fails to report are skipped, so the list may be shorter than the count.
            if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back(info(m));
        }
        return modes;
    }
    DisplayModeInfo Desktop() override {
        SDL_DisplayMode m{};
        // On failure the all-zero DisplayModeInfo is returned.
        if (SDL_GetDesktopDisplayMode(currentDisplay(), &m) != 0) return {};
        return info(m);
    }
    bool EnterFullScreen(const DisplayModeInfo& mode) override {
        SDL_Window* w = WindowStateRef().window;
        if (!w) return false;
        // Find SDL's own record of the mode, so the pixel format matches exactly.
        int display = currentDisplay();
        int count = SDL_GetNumDisplayModes(display);
        // All four fields must match. No match, or no window, returns false so the caller can fall
        // back.
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
            DisplayModeInfo candidate = info(m);
            if (candidate.width == mode.width && candidate.height == mode.height &&
                candidate.refreshRate == mode.refreshRate && candidate.bitsPerPixel == mode.bitsPerPixel)
                return SDL_SetWindowDisplayMode(w, &m) == 0 && SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0;
        }
        return false;
    }
    void EnterDesktopFullScreen() override {
        if (SDL_Window* w = WindowStateRef().window) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    void LeaveFullScreen() override {
        if (SDL_Window* w = WindowStateRef().window) SDL_SetWindowFullscreen(w, 0);
    }
    void Minimize() override {
        if (SDL_Window* w = WindowStateRef().window) SDL_MinimizeWindow(w);
    }
    void Restore() override {
        if (SDL_Window* w = WindowStateRef().window) SDL_RestoreWindow(w);
    }

private:
    static int currentDisplay() {
        SDL_Window* w = WindowStateRef().window;
        // A negative index means SDL could not tell, and display 0 is used instead.
        int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
        return display < 0 ? 0 : display;
    }
    // X11 reports a 32-bit desktop as 24 bits per pixel; modes are only ever compared with each other.
    static DisplayModeInfo info(const SDL_DisplayMode& m) {
        return {m.w, m.h, m.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(m.format))};
    }
};

} // namespace

int refreshRate(SDL_Window* window) {
    SDL_DisplayMode m{};
    int display = SDL_GetWindowDisplayIndex(window);
    // Zero means unknown, both when the display index fails and when the current mode cannot be
    // read.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &m) != 0) return 0;
    return m.refresh_rate;
}

// Compares the drawable size with the size drawing uses (the owner's screen target, or clientWidth
// and clientHeight without an owner) and with the pointer mapping. Only when either differs are
// all of them updated and the owner told.
bool FollowDrawableSize() {
    WindowState& s = WindowStateRef();
    int width = 0, height = 0;
    if (!ReadDrawableSize(s.window, width, height)) return false;
    int usedWidth = s.clientWidth, usedHeight = s.clientHeight;
    if (s.owner) s.owner->ScreenTargetSize(usedWidth, usedHeight);
    if (width == usedWidth && height == usedHeight && width == s.pointer.ClientWidth() &&
        height == s.pointer.ClientHeight())
        return false;
    s.clientWidth = width;
    s.clientHeight = height;
    s.pointer.SetClientSize(width, height);
    if (s.owner) s.owner->ClientResized(width, height);
    return true;
}

namespace {

// Runs the hints once, before the video subsystem starts, because they only take effect then. A
// later call finds video already running and returns true at once.
bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Read by SDL's X11 driver when it creates windows; the class name tells our windows apart.
    setenv("SDL_VIDEO_X11_WMCLASS", "KEST2LINUX", 0);
    // GLEW here is built for GLX, so SDL must not pick EGL on X11.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
    // Focus loss in full screen is handled by the window itself (mode given back, then minimised).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

// Requests 8-bit colour with no alpha, a 24-bit depth buffer and no stencil, and must run before
// the first context is created.
void setGLAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer needs the fixed-function pipeline and ARB programs: never ask for a core profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    // Reset here so the window's own context shares with nothing. CreateSharedGLContext sets it
    // only around its own creation.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
}

// Shrinks a windowed client size so the outer window fits the usable desktop.
void fitToDesktop(SDL_Window* window, int& width, int& height) {
    SDL_Rect usable;
    // A negative display index becomes display 0.
    int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Frame sizes belong to the window manager; without one there is no frame.
    if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int outerWidth = width + left + right;
    int outerHeight = height + top + bottom;
    // Only shrinks. For example, a 1920-wide client with 1-pixel side frames on a 1920-wide usable
    // area becomes 1918. A size that already fits is left alone.
    if (outerWidth > usable.w) width -= outerWidth - usable.w;
    if (outerHeight > usable.h) height -= outerHeight - usable.h;
}

// Gathers each display's bounds for PlaceWindow. The other-window list and the console are left
// empty here.
Placement placeWindow(int outerWidth, int outerHeight) {
    PlacementInput in;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) in.monitors.push_back({r.x, r.y, r.w, r.h});
    }
    // Neither other instances nor a console window can be found reliably under X11: a terminal's
    // window is not ours to move. The window manager then places the window.
    in.outerWidth = outerWidth;
    in.outerHeight = outerHeight;
    return PlaceWindow(in);
}

void giveFocus(SDL_Window* window) {
    // A newly shown window gets the focus on Windows; without a window manager nobody gives it one.
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

// Sends a size change through the same dispatch path as real SDL events, so the owner and pointer
// hear the opened size at once, without waiting for the event queue.
void feedSize(SDL_Window* window, int width, int height) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.data1 = width;
    e.window.data2 = height;
    DispatchSdlEvent(e);
}

} // namespace

// The test backend wins whenever one is set; otherwise the one static SDL backend is used.
IDisplayBackend& DisplayBackend() {
    static SdlDisplayBackend sdl;
    WindowState& s = WindowStateRef();
    return s.displayBackend ? *s.displayBackend : sdl;
}

} // namespace detail

using detail::WindowState;
using detail::WindowStateRef;

// Converts one UTF-16 unit or surrogate pair at a time. For example, "é" (U+00E9) gives 0xC3 0xA9,
// and the pair D83D DE00 combines into U+1F600, four bytes.
std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        // A high surrogate followed by a low one forms a single code point above U+FFFF.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// With an owner, the owner reopens so the device can rebuild its GL state. Without one, the window
// reopens at the stored request, with copies of the size so the request itself is not overwritten.
void reopenExisting() {
    WindowState& s = WindowStateRef();
    if (s.owner) {
        s.owner->ReopenWindow();
        return;
    }
    int width = s.request.width, height = s.request.height;
    OpenWindow(s.request.mode, width, height, &s.request.title);
}

} // namespace

void SetVideoMode(int width, int height, bool fullScreen) {
    WindowState& s = WindowStateRef();
    s.request.width = width;
    s.request.height = height;
    s.request.mode = fullScreen ? FullScreen : FramedWindow;
    // Only the first video mode sets the logical size, and only while neither dimension has been
    // set.
    if (s.logicalWidth == 0 && s.logicalHeight == 0) SetLogicalSize(width, height);
    if (s.window) reopenExisting();
}

void SetLogicalSize(int width, int height) {
    WindowState& s = WindowStateRef();
    s.logicalWidth = width;
    s.logicalHeight = height;
}

void SetWindowTitle(const std::u16string& title) {
    WindowState& s = WindowStateRef();
    s.request.title = title;
    if (s.window) reopenExisting();
}

// With an owner, the screen size is what its render target reports; otherwise it is the client
// size kept here.
void UpdateScreenSize() {
    WindowState& s = WindowStateRef();
    if (s.owner) {
        s.owner->ScreenTargetSize(s.screenWidth, s.screenHeight);
    } else {
        s.screenWidth = s.clientWidth;
        s.screenHeight = s.clientHeight;
    }
}

int ScreenWidth() { return WindowStateRef().screenWidth; }
int ScreenHeight() { return WindowStateRef().screenHeight; }
int LogicalWidth() { return WindowStateRef().logicalWidth; }
int LogicalHeight() { return WindowStateRef().logicalHeight; }

void SetWindowOwner(IWindowOwner* owner) { WindowStateRef().owner = owner; }
WindowRequest CurrentWindowRequest() { return WindowStateRef().request; }
bool WindowExists() { return WindowStateRef().window != nullptr; }
void SetSleepInBackground(bool on) { WindowStateRef().sleepInBackground = on; }
void SetDisplayBackendForTesting(IDisplayBackend* backend) { WindowStateRef().displayBackend = backend; }

bool FullScreenModeApplied(DisplayModeInfo* mode) {
    WindowState& s = WindowStateRef();
    if (mode && s.fullScreenApplied) *mode = s.savedMode;
    return s.fullScreenApplied;
}

bool WindowActive() { return WindowStateRef().active; }
bool CursorShown() { return WindowStateRef().pointer.CursorShown(); }
bool QuitRequested() { return WindowStateRef().quitRequested; }

namespace {
// Points at string literals only, so the returned pointer stays valid; it is reset at the start of
// each OpenWindow.
const char* openFailure = "";
}

const char* WindowOpenFailure() { return openFailure; }

bool OpenWindow(WindowMode mode, int& width, int& height, const std::u16string* title) {
    WindowState& s = WindowStateRef();
    openFailure = "";
    if (title) {
        s.request.title = *title;
    }
    // Same mode and same size on an open window: only the title is updated, with no mode change,
    // resize or synthetic event.
    if (s.window && mode == s.mode && width == s.width && height == s.height) {
        if (title) SDL_SetWindowTitle(s.window, Utf16ToUtf8(*title).c_str());
        return true;
    }
    if (!detail::startVideo()) {
        openFailure = "no display";
        return false;
    }

    IDisplayBackend& display = detail::DisplayBackend();
    DisplayModeInfo desktop = display.Desktop();
    // Read before the flags are cleared, so a switch to a window still leaves full screen even if
    // the earlier mode change had failed.
    bool wasFullScreen = s.fullScreenApplied || (s.window && s.mode == FullScreen);
    s.fullScreenApplied = false;
    s.savedMode = {};

    std::string utf8Title = Utf16ToUtf8(s.request.title);
    if (!s.window) {
        detail::setGLAttributes();
        // Created hidden so it is only shown once it has its final mode, size and position. Only a
        // framed window is resizable.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (mode == FramedWindow ? SDL_WINDOW_RESIZABLE : 0);
        s.window = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    std::max(width, 1), std::max(height, 1), flags);
        if (!s.window) {
            std::printf("SDL_CreateWindow failed: %s\n", SDL_GetError());
            openFailure = "no window";
            return false;
        }
        s.context = SDL_GL_CreateContext(s.window);
        if (!s.context) {
            std::printf("SDL_GL_CreateContext failed: %s\n", SDL_GetError());
            // The window is destroyed on context failure, so a later call starts again from
            // scratch.
            SDL_DestroyWindow(s.window);
            s.window = nullptr;
            openFailure = "no OpenGL 1.x context";
            return false;
        }
    } else {
        SDL_SetWindowTitle(s.window, utf8Title.c_str());
    }

    if (mode == FullScreen) {
        FullScreenChoice choice = ChooseFullScreenMode(display.Modes(), desktop, width, height,
                                                       [&](const DisplayModeInfo& m) { return display.EnterFullScreen(m); });
        // When no exact mode can be applied, the window still covers the desktop without a mode
        // change, and savedMode stays empty.
        if (choice.applied) {
            s.fullScreenApplied = true;
            s.savedMode = choice.mode;
        } else {
            display.EnterDesktopFullScreen();
        }
        // The size ChooseFullScreenMode settled on is written back to the caller in either case.
        width = choice.width;
        height = choice.height;
    } else {
        if (wasFullScreen) display.LeaveFullScreen();
        SDL_SetWindowBordered(s.window, SDL_TRUE);
        // FixedWindow and FramedWindow differ only in whether the user can resize.
        SDL_SetWindowResizable(s.window, mode == FramedWindow ? SDL_TRUE : SDL_FALSE);
        detail::fitToDesktop(s.window, width, height);
        SDL_SetWindowSize(s.window, width, height);
        Placement place = detail::placeWindow(width, height);
        // With useDefault set, the window manager's position is kept.
        if (!place.useDefault) SDL_SetWindowPosition(s.window, place.x, place.y);
    }

    s.mode = mode;
    s.width = width;
    s.height = height;
    s.clientWidth = width;
    s.clientHeight = height;
    // Sent before showing, so listeners already have the new size when the first frame is drawn.
    detail::feedSize(s.window, width, height);
    SDL_GL_MakeCurrent(s.window, s.context);
    SDL_ShowWindow(s.window);
    detail::giveFocus(s.window);
    // What the caller draws for is the size the window got, which need not be the one chosen.
    int realWidth = 0, realHeight = 0;
    // If the drawable size cannot be read, the chosen size stays in place.
    if (detail::ReadDrawableSize(s.window, realWidth, realHeight)) {
        width = s.clientWidth = realWidth;
        height = s.clientHeight = realHeight;
        s.pointer.SetClientSize(realWidth, realHeight);
    }
    return true;
}

bool MakeWindowContextCurrent() {
    WindowState& s = WindowStateRef();
    return s.window && s.context && SDL_GL_MakeCurrent(s.window, s.context) == 0;
}

// The helper window is made once and kept. A context cannot be created without a window, and
// workers then use it as their surface.
void* CreateSharedGLContext() {
    WindowState& s = WindowStateRef();
    if (!s.window || !s.context) return nullptr;
    if (!s.helper) {
        s.helper = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!s.helper) return nullptr;
    }
    // Sharing is decided when a context is created, with the window's context current.
    SDL_GL_MakeCurrent(s.window, s.context);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext shared = SDL_GL_CreateContext(s.helper);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Creating a context makes it current on this thread, so the window's context is put back.
    SDL_GL_MakeCurrent(s.window, s.context);
    return shared;
}

bool MakeGLContextCurrent(void* context) {
    WindowState& s = WindowStateRef();
    if (context == s.context) return MakeWindowContextCurrent();
    // Without a helper, a worker context is made current on the window itself.
    SDL_Window* surface = s.helper ? s.helper : s.window;
    return SDL_GL_MakeCurrent(surface, static_cast<SDL_GLContext>(context)) == 0;
}

void DeleteGLContext(void* context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void PresentWindow(const FrameCounters& counters, const std::function<void(uint64_t)>& waitFor) {
    WindowState& s = WindowStateRef();
    if (!s.window) return;
    // An unfocused window sleeps 40 ms each frame unless background sleep was turned off.
    if (s.sleepInBackground && !(SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS)) SleepMs(40);
    SDL_GL_SwapWindow(s.window);
    // Every loop of the game (menus, story runner, loading screens, scenes) ends its frames here, so
    // pacing here keeps all of them from drawing faster than the display shows.
    const uint64_t swapEnd = TimeMicros();
    // The pacer needs the swap's end time, the display's refresh rate and the swap interval.
    const uint64_t delay = s.pacer.delayAfterSwap(
        {.end = swapEnd, .refreshHz = detail::refreshRate(s.window), .swapInterval = SDL_GL_GetSwapInterval()});
    if (delay > 0 && waitFor)
        waitFor(delay);
    else if (delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    std::string caption;
    // The status line only shows in the title bar while no title was requested.
    if (s.statusLine.Frame(TimeMicros(), counters, caption) && s.request.title.empty())
        SDL_SetWindowTitle(s.window, caption.c_str());
}

} // namespace Kest3
