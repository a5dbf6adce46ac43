#pragma once
// Platform-internal: the message stage of the input pipeline. Only engine/platform and its tests
// include this, since it speaks SDL.
#include "engine/platform/DeviceEvents.h"
#include "engine/platform/PointerTracker.h"

#include <SDL.h>

#include <vector>

namespace Kest3 {

// What the window itself must do about an SDL event, besides queueing its device events.
enum class WindowAction {
    None,
    Resized,      // the client area has a new non-zero size (width, height below)
    FocusLost,
    FocusGained,
    Close,        // the user asked to close the window (close box, Alt+F4)
    Quit,         // the application was told to quit (SDL_QUIT)
    DebugMenu,    // left Shift + F12
};

struct Translation {
    WindowAction action = WindowAction::None;
    int width = 0, height = 0;  // Resized
};

// Turns one SDL event into device events (appended to `out`, all stamped `now`) and the window's
// reaction. The pointer tracker follows motion, clicks and size changes. NumLock and the left Shift
// key are read from the modifiers the key event carries, i.e. as they were when the key went down.
Translation TranslateSdlEvent(const SDL_Event& event, uint64_t now, PointerTracker& pointer,
                              std::vector<DeviceEvent>& out);

// Code points of a UTF-8 text; malformed bytes are skipped.
std::vector<uint32_t> DecodeUtf8(const char* text);

} // namespace Kest3
