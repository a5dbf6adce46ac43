// The SDL key -> key-array code table.
#include "engine/platform/KeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Kest3::ControlCharacterFromSdl;
using Kest3::KeyCodeFromSdl;

// One lookup: SDL key, physical scancode, Num Lock state, and the expected key-array code, where 0
// means no code.
struct KeyCase {
    const char* name;
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    bool numLock;
    int code;
};

// Letters follow the layout's key, the digit row follows physical position, and keypad keys depend
// on Num Lock; keys without a code map to 0.
const KeyCase keyCases[] = {
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, 8},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB, false, 9},
    {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, false, 13},
    {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, true, 13},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, false, 32},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, 27},
    {"up", SDLK_UP, SDL_SCANCODE_UP, false, 130},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, false, 131},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, false, 132},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, false, 133},
    {"left shift is generic shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false, 16},
    {"right ctrl is generic ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, false, 17},
    {"altgr is alt", SDLK_MODE, SDL_SCANCODE_MODE, false, 18},
    {"letter a", SDLK_a, SDL_SCANCODE_A, false, 65},
    {"letter z", SDLK_z, SDL_SCANCODE_Z, false, 90},
    // AZERTY: the key at the US 'q' position types 'a'; the letter follows the layout.
    {"azerty a", SDLK_a, SDL_SCANCODE_Q, false, 65},
    // AZERTY: the US ';' position types 'm'.
    {"azerty m", SDLK_m, SDL_SCANCODE_SEMICOLON, false, 77},
    // AZERTY top row types '&' and 0xE9 but gives the digit codes, by position.
    {"azerty 1", SDLK_AMPERSAND, SDL_SCANCODE_1, false, 49},
    {"azerty 2", 0xE9, SDL_SCANCODE_2, false, 50},
    {"azerty 0", 0xE0, SDL_SCANCODE_0, false, 48},
    {"us 9", SDLK_9, SDL_SCANCODE_9, false, 57},
    // A Cyrillic letter falls back to the US letter at its position.
    {"cyrillic at f", 0x0430, SDL_SCANCODE_F, false, 70},
    {"keypad 0 numlock on", SDLK_KP_0, SDL_SCANCODE_KP_0, true, 96},
    {"keypad 9 numlock on", SDLK_KP_9, SDL_SCANCODE_KP_9, true, 105},
    {"keypad 0 numlock off is insert", SDLK_KP_0, SDL_SCANCODE_KP_0, false, 45},
    {"keypad 1 numlock off is end", SDLK_KP_1, SDL_SCANCODE_KP_1, false, 35},
    {"keypad 2 numlock off is down", SDLK_KP_2, SDL_SCANCODE_KP_2, false, 131},
    {"keypad 4 numlock off is left", SDLK_KP_4, SDL_SCANCODE_KP_4, false, 132},
    {"keypad 5 numlock off is clear", SDLK_KP_5, SDL_SCANCODE_KP_5, false, 12},
    {"keypad 6 numlock off is right", SDLK_KP_6, SDL_SCANCODE_KP_6, false, 133},
    {"keypad 8 numlock off is up", SDLK_KP_8, SDL_SCANCODE_KP_8, false, 130},
    {"keypad 9 numlock off is page up", SDLK_KP_9, SDL_SCANCODE_KP_9, false, 33},
    {"keypad period numlock on", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, true, 110},
    {"keypad period numlock off is delete", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, false, 46},
    {"keypad multiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, false, 106},
    {"keypad divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, true, 111},
    {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, false, 186},
    {"apostrophe", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, false, 222},
    {"non-us backslash", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, false, 226},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, false, 46},
    {"numlock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, false, 144},
    {"volume up", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, false, 175},
    {"calculator", SDLK_CALCULATOR, SDL_SCANCODE_CALCULATOR, false, 183},
    {"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, false, 0},
    {"unmapped", SDLK_KBDILLUMUP, SDL_SCANCODE_KBDILLUMUP, false, 0},
};

// Runs every table row through KeyCodeFromSdl, naming the row on failure.
TEST(KeyCodes, Table) {
    for (const KeyCase& c : keyCases)
        EXPECT_EQ(KeyCodeFromSdl(c.keycode, c.scancode, c.numLock), c.code) << c.name;
}

// F1 to F12 give 112 to 123 and F13 to F24 give 124 to 135, so F19 to F22 land on 130 to 133, the
// codes of up, down, left and right.
TEST(KeyCodes, FunctionKeysRunFrom112AndF19ToF22ShareTheArrowCodes) {
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(KeyCodeFromSdl(SDLK_F1 + i, SDL_SCANCODE_F1 + i, false), 112 + i) << "F" << i + 1;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(KeyCodeFromSdl(SDLK_F13 + i, SDL_SCANCODE_F13 + i, false), 124 + i) << "F" << i + 13;
    // F19, 124 + 6 = 130, checked directly against the up arrow.
    EXPECT_EQ(KeyCodeFromSdl(SDLK_F19, SDL_SCANCODE_F19, false), KeyCodeFromSdl(SDLK_UP, SDL_SCANCODE_UP, false));
}

// Only keys that type a control character give one: backspace 8, tab 9, both enters 13, escape 27;
// a letter, F1 and space give 0.
TEST(KeyCodes, ControlCharactersTypedByKeys) {
    const std::pair<SDL_Keycode, uint32_t> cases[] = {
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
        {SDLK_ESCAPE, 27}, {SDLK_a, 0}, {SDLK_F1, 0}, {SDLK_SPACE, 0},
    };
    // Each pair is a key and its expected character; the key is printed as a number on failure.
    for (auto [key, c] : cases) EXPECT_EQ(ControlCharacterFromSdl(key), c) << key;
}

} // namespace
