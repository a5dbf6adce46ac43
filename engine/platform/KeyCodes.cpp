#include "engine/platform/KeyCodes.h"

#include <SDL.h>

#include <iterator>

namespace Kest3 {
namespace {

struct KeyPair {
    int32_t sdl;
    int code;
};

// SDL reports keypad keys the same whatever the NumLock state, so their meaning is chosen here.
struct KeypadKey {
    SDL_Keycode keycode;
    int numLockOn;
    int numLockOff;
};

const KeypadKey keypadKeys[] = {
    {SDLK_KP_0, 96, 45},  {SDLK_KP_1, 97, 35},  {SDLK_KP_2, 98, 131}, {SDLK_KP_3, 99, 34},
    {SDLK_KP_4, 100, 132}, {SDLK_KP_5, 101, 12}, {SDLK_KP_6, 102, 133}, {SDLK_KP_7, 103, 36},
    {SDLK_KP_8, 104, 130}, {SDLK_KP_9, 105, 33}, {SDLK_KP_PERIOD, 110, 46},
};

// Digits follow the key's position, as Windows gives '1'..'0' on the AZERTY top row too.
const KeyPair digitScancodes[] = {
    {SDL_SCANCODE_1, 49}, {SDL_SCANCODE_2, 50}, {SDL_SCANCODE_3, 51}, {SDL_SCANCODE_4, 52},
    {SDL_SCANCODE_5, 53}, {SDL_SCANCODE_6, 54}, {SDL_SCANCODE_7, 55}, {SDL_SCANCODE_8, 56},
    {SDL_SCANCODE_9, 57}, {SDL_SCANCODE_0, 48},
};

const KeyPair keycodes[] = {
    {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_CLEAR, 12},
    {SDLK_RETURN, 13}, {SDLK_RETURN2, 13}, {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17}, {SDLK_RCTRL, 17},
    {SDLK_LALT, 18}, {SDLK_RALT, 18}, {SDLK_MODE, 18},
    {SDLK_PAUSE, 19}, {SDLK_CAPSLOCK, 20}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34}, {SDLK_END, 35}, {SDLK_HOME, 36},
    {SDLK_LEFT, 132}, {SDLK_UP, 130}, {SDLK_RIGHT, 133}, {SDLK_DOWN, 131},
    {SDLK_SELECT, 41}, {SDLK_EXECUTE, 43}, {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45}, {SDLK_DELETE, 46}, {SDLK_HELP, 47},
    {SDLK_LGUI, 91}, {SDLK_RGUI, 92}, {SDLK_APPLICATION, 93}, {SDLK_SLEEP, 95},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_DIVIDE, 111},
    {SDLK_F1, 112}, {SDLK_F2, 113}, {SDLK_F3, 114}, {SDLK_F4, 115}, {SDLK_F5, 116},
    {SDLK_F6, 117}, {SDLK_F7, 118}, {SDLK_F8, 119}, {SDLK_F9, 120}, {SDLK_F10, 121},
    {SDLK_F11, 122}, {SDLK_F12, 123}, {SDLK_F13, 124}, {SDLK_F14, 125}, {SDLK_F15, 126},
    {SDLK_F16, 127}, {SDLK_F17, 128}, {SDLK_F18, 129},
    // F19..F22 share their codes with the remapped arrows, as they always have.
    {SDLK_F19, 130}, {SDLK_F20, 131}, {SDLK_F21, 132}, {SDLK_F22, 133},
    {SDLK_F23, 134}, {SDLK_F24, 135},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_AC_BACK, 166}, {SDLK_AC_FORWARD, 167}, {SDLK_AC_REFRESH, 168}, {SDLK_AC_STOP, 169},
    {SDLK_AC_SEARCH, 170}, {SDLK_AC_BOOKMARKS, 171}, {SDLK_AC_HOME, 172},
    {SDLK_AUDIOMUTE, 173}, {SDLK_VOLUMEDOWN, 174}, {SDLK_VOLUMEUP, 175},
    {SDLK_AUDIONEXT, 176}, {SDLK_AUDIOPREV, 177}, {SDLK_AUDIOSTOP, 178}, {SDLK_AUDIOPLAY, 179},
    {SDLK_MAIL, 180}, {SDLK_MEDIASELECT, 181}, {SDLK_COMPUTER, 182}, {SDLK_CALCULATOR, 183},
};

// Punctuation codes depend on the layout under Windows; the US position stands in for all layouts.
const KeyPair punctuationScancodes[] = {
    {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

template <size_t N>
int lookup(const KeyPair (&table)[N], int32_t value) {
    for (const KeyPair& pair : table)
        if (pair.sdl == value) return pair.code;
    return 0;
}

} // namespace

int KeyCodeFromSdl(int32_t keycode, int32_t scancode, bool numLock) {
    for (const KeypadKey& key : keypadKeys)
        if (key.keycode == keycode) return numLock ? key.numLockOn : key.numLockOff;
    if (int code = lookup(digitScancodes, scancode)) return code;
    // Letters follow the layout, like the virtual-key letter codes.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    if (int code = lookup(keycodes, keycode)) return code;
    if (int code = lookup(punctuationScancodes, scancode)) return code;
    // A non-Latin layout falls back to the US letter at the same position, as Windows does.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    return 0;
}

uint32_t ControlCharacterFromSdl(int32_t keycode) {
    switch (keycode) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

} // namespace Kest3
