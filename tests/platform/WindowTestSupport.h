#pragma once
// Opening the test window and feeding it events, shared by the window tests.
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "support/WaitUntil.h"

#include <SDL.h>

#include <string>

namespace qftest {

inline SDL_Window* openTestWindow(const std::u16string& title, int width = 1024, int height = 768) {
    Kest3::SetSleepInBackground(false);
    Kest3::SetVideoMode(width, height, false);
    Kest3::SetWindowTitle(title);
    Kest3::WindowRequest r = Kest3::CurrentWindowRequest();
    if (!Kest3::OpenWindow(r.mode, r.width, r.height, &r.title)) return nullptr;
    Kest3::UpdateScreenSize();
    return SDL_GL_GetCurrentWindow();
}

// Pumps until `done` holds, giving the X server a moment between pumps.
template <typename Done>
bool pumpUntil(Done done) {
    return waitUntil([&] {
        Kest3::PumpEvents();
        if (done()) return true;
        Kest3::SleepMs(2);
        return false;
    });
}

// The X server hands out focus asynchronously.
inline bool pumpUntilFocused(SDL_Window* window) {
    return pumpUntil([window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0; });
}

// Puts the real pointer outside the window and lets the crossing events it causes arrive, so they
// cannot overtake events a test pushes (SDL turns X crossing events into pointer motion).
inline void movePointerAway(SDL_Window* window) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    SDL_WarpMouseGlobal(x + w + 8, y + h + 8);
    // Nothing tells when the last crossing event has come: give the X server a tenth of a second.
    waitUntil(
        [] {
            Kest3::PumpEvents();
            Kest3::SleepMs(5);
            return false;
        },
        std::chrono::milliseconds(100));
}

inline SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

inline void push(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0, Uint16 mod = 0) {
    SDL_Event e = keyEvent(type, sym, scancode, mod, repeat);
    SDL_PushEvent(&e);
}

inline void pushWindowEvent(SDL_Window* window, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

} // namespace qftest
