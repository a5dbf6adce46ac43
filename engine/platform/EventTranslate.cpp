/*
 * Turns SDL events into time-stamped device events plus a window action. TranslateSdlEvent
 * dispatches on the event type: window and key-down events go to helpers, and the rest are handled
 * inline. The PointerTracker passed in carries pointer position and client size across calls, so
 * the order of translation decides the positions recorded. DecodeUtf8 splits text-input strings
 * into code points, and each one is queued as its own character event.
 */
#include "engine/platform/EventTranslate.h"

#include "engine/platform/KeyCodes.h"

namespace Kest3 {
namespace {

DeviceEvent make(int32_t kind, uint64_t now, int32_t x, int32_t y) {
    DeviceEvent e;
    e.kind = kind;
    e.time = now;
    e.x = x;
    e.y = y;
    return e;
}

// Any other button maps to 0, and a 0 mask drops the click.
uint8_t buttonMask(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

Translation translateWindowEvent(const SDL_WindowEvent& w, uint64_t now, PointerTracker& pointer,
                                 std::vector<DeviceEvent>& out) {
    Translation t;
    switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A change with a zero dimension is ignored entirely: the tracker is not updated, no
        // device event is queued, and the action stays None.
        if (w.data1 != 0 && w.data2 != 0) {
            pointer.SetClientSize(w.data1, w.data2);
            out.push_back(make(DeviceResized, now, w.data1, w.data2));
            t.action = WindowAction::Resized;
            t.width = w.data1;
            t.height = w.data2;
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: t.action = WindowAction::FocusLost; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: t.action = WindowAction::FocusGained; break;
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back(make(DeviceQuit, now, 0, 0));
        t.action = WindowAction::Close;
        break;
    default: break;
    }
    return t;
}

Translation translateKeyDown(const SDL_KeyboardEvent& k, uint64_t now, std::vector<DeviceEvent>& out) {
    Translation t;
    SDL_Keycode sym = k.keysym.sym;
    bool numLock = (k.keysym.mod & KMOD_NUM) != 0;
    // Only left Shift counts; right Shift with F12 falls through as an ordinary key.
    if (sym == SDLK_F12 && (k.keysym.mod & KMOD_LSHIFT)) {
        // The developer's chord for the debug menu; the key itself never reaches the game.
        if (!k.repeat) t.action = WindowAction::DebugMenu;
        return t;
    }
    // Auto-repeat queues no second key-down, so the game sees one press per physical press.
    if (!k.repeat)
        out.push_back(make(DeviceKeyDown, now, KeyCodeFromSdl(sym, k.keysym.scancode, numLock), 0));
    // Typed control characters repeat with the key, like the characters of text input.
    if (uint32_t c = ControlCharacterFromSdl(sym))
        out.push_back(make(DeviceCharacter, now, static_cast<int32_t>(c), 0));
    // Without a window manager nobody turns Alt+F4 into a close request, so do it here; a window
    // manager that also sends one only sets the same flag twice.
    if (sym == SDLK_F4 && (k.keysym.mod & KMOD_ALT) && !k.repeat) {
        out.push_back(make(DeviceQuit, now, 0, 0));
        t.action = WindowAction::Close;
    }
    return t;
}

} // namespace

std::vector<uint32_t> DecodeUtf8(const char* text) {
    std::vector<uint32_t> points;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        unsigned char lead = *s;
        // The lead byte decides the length: 0xxxxxxx has 0 continuation bytes, 110xxxxx 1,
        // 1110xxxx 2 and 11110xxx 3; anything else (a stray continuation, or 0xF8 and up) is
        // skipped.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            ++s;
            continue;
        }
        // 0x3F >> extra keeps 5, 4 or 3 payload bits; e.g. 0xC3 0xA9 gives 0x03, then (0x03 << 6)
        // | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        int i = 1;
        for (; i <= extra; ++i) {
            if ((s[i] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        // A short sequence skips only the lead and its valid continuations; the byte that broke
        // it, which may be the NUL terminator or a new lead, is examined next.
        if (i <= extra) {
            s += i;
            continue;
        }
        s += extra + 1;
        points.push_back(cp);
    }
    return points;
}

Translation TranslateSdlEvent(const SDL_Event& event, uint64_t now, PointerTracker& pointer,
                              std::vector<DeviceEvent>& out) {
    Translation t;
    switch (event.type) {
    // SDL_QUIT queues no device event; the caller acts on the Quit action alone.
    case SDL_QUIT: t.action = WindowAction::Quit; break;
    case SDL_WINDOWEVENT: return translateWindowEvent(event.window, now, pointer, out);
    case SDL_KEYDOWN: return translateKeyDown(event.key, now, out);
    case SDL_KEYUP: {
        const SDL_Keysym& ks = event.key.keysym;
        // Key-up is queued even for a Shift+F12 whose key-down was swallowed.
        out.push_back(make(DeviceKeyUp, now, KeyCodeFromSdl(ks.sym, ks.scancode, (ks.mod & KMOD_NUM) != 0), 0));
        break;
    }
    case SDL_TEXTINPUT:
        for (uint32_t cp : DecodeUtf8(event.text.text))
            out.push_back(make(DeviceCharacter, now, static_cast<int32_t>(cp), 0));
        break;
    case SDL_MOUSEMOTION: {
        PointerTracker::Pixels p = pointer.Track(event.motion.x, event.motion.y);
        DeviceEvent e = make(DevicePointerMoved, now, p.x, p.y);
        e.dx = p.dx;
        e.dy = p.dy;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint8_t mask = buttonMask(event.button.button);
        if (!mask) break;
        // A free cursor is where the click says; a captured one stays where the motion put it.
        if (pointer.CursorShown()) pointer.Track(event.button.x, event.button.y);
        PointerTracker::Pixels p = pointer.Current();
        DeviceEvent e = make(event.type == SDL_MOUSEBUTTONDOWN ? DeviceButtonDown : DeviceButtonUp, now, p.x, p.y);
        e.buttons = mask;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Each wheel notch becomes 120, and a flipped direction is undone, so e.g. y 2 flipped
        // gives -240.
        int32_t delta = event.wheel.y * 120;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        out.push_back(make(DeviceWheel, now, 0, delta));
        break;
    }
    default: break;
    }
    return t;
}

} // namespace Kest3
