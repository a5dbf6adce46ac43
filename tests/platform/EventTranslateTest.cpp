// The message stage: SDL events -> device events, and through the queue to the polled state.
#include "engine/platform/EventTranslate.h"
#include "engine/platform/Input.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Kest3;
using qftest::keyEvent;

// These builders zero the whole event first, so any field a case leaves alone reads as 0.
SDL_Event windowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x holds whatever the event kind puts there: the key code, the character, or the new width for a
// resize.
struct Expected {
    int32_t kind;
    int32_t x;
};

// One translation: the SDL event, the device events it must queue in order, and the window action
// it must return.
struct TranslateCase {
    const char* name;
    SDL_Event event;
    std::vector<Expected> events;
    WindowAction action;
};

TEST(EventTranslate, Table) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC5\x82\xF0\x9F\x98\x80");  // 'a', 'ł' and an emoji outside the BMP

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;

    SDL_Event quit{};
    quit.type = SDL_QUIT;

    // A repeated key down queues nothing, except enter's character 13. Backspace and escape queue
    // both a key and a character. Keypad 4 is 100 with num lock and 132 without. Alt+F4 queues F4
    // and then a quit, and asks to close. Only left shift+F12 opens the menu, with nothing queued.
    // Text becomes one character per code point. A zero-size resize, a minimise and the X1 button
    // queue nothing.
    const TranslateCase cases[] = {
        {"key down", keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), {{DeviceKeyDown, 65}}, WindowAction::None},
        {"held key repeats nothing", keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, 1), {}, WindowAction::None},
        {"key up", keyEvent(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP), {{DeviceKeyUp, 130}}, WindowAction::None},
        {"backspace types 8", keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
         {{DeviceKeyDown, 8}, {DeviceCharacter, 8}}, WindowAction::None},
        {"held enter keeps typing 13", keyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 1),
         {{DeviceCharacter, 13}}, WindowAction::None},
        {"escape types 27", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {{DeviceKeyDown, 27}, {DeviceCharacter, 27}},
         WindowAction::None},
        {"keypad with numlock", keyEvent(SDL_KEYDOWN, SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM), {{DeviceKeyDown, 100}},
         WindowAction::None},
        {"keypad without numlock", keyEvent(SDL_KEYDOWN, SDLK_KP_4, SDL_SCANCODE_KP_4), {{DeviceKeyDown, 132}},
         WindowAction::None},
        {"alt+f4 closes after queueing f4", keyEvent(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT),
         {{DeviceKeyDown, 115}, {DeviceQuit, 0}}, WindowAction::Close},
        {"f4 alone is a key", keyEvent(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4), {{DeviceKeyDown, 115}}, WindowAction::None},
        {"left shift+f12 opens the menu", keyEvent(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT), {},
         WindowAction::DebugMenu},
        {"right shift+f12 is a key", keyEvent(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12, KMOD_RSHIFT), {{DeviceKeyDown, 123}},
         WindowAction::None},
        {"f12 alone is a key", keyEvent(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12), {{DeviceKeyDown, 123}}, WindowAction::None},
        {"text input", text, {{DeviceCharacter, 'a'}, {DeviceCharacter, 0x142}, {DeviceCharacter, 0x1F600}},
         WindowAction::None},
        {"wheel", wheel, {{DeviceWheel, 0}}, WindowAction::None},
        {"close box", windowEvent(SDL_WINDOWEVENT_CLOSE), {{DeviceQuit, 0}}, WindowAction::Close},
        {"quit", quit, {}, WindowAction::Quit},
        {"resize", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), {{DeviceResized, 800}}, WindowAction::Resized},
        {"zero resize", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 600), {}, WindowAction::None},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), {}, WindowAction::None},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {}, WindowAction::FocusLost},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {}, WindowAction::FocusGained},
        {"x1 button ignored", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5), {}, WindowAction::None},
    };
    // Every case gets a fresh tracker sized 1024x768 and the time 42, which each queued event must
    // carry.
    for (const TranslateCase& c : cases) {
        PointerTracker pointer;
        pointer.SetClientSize(1024, 768);
        std::vector<DeviceEvent> out;
        Translation t = TranslateSdlEvent(c.event, 42, pointer, out);
        EXPECT_EQ(t.action, c.action) << c.name;
        ASSERT_EQ(out.size(), c.events.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].kind, c.events[i].kind) << c.name << " #" << i;
            EXPECT_EQ(out[i].x, c.events[i].x) << c.name << " #" << i;
            EXPECT_EQ(out[i].time, 42u) << c.name;
        }
    }
}

// A wheel step of -2 becomes -240, so each step is worth 120, and a flipped direction reverses the
// sign.
TEST(EventTranslate, WheelDeltaIsInWindowsUnitsAndFollowsFlipping) {
    PointerTracker pointer;
    std::vector<DeviceEvent> out;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    TranslateSdlEvent(wheel, 1, pointer, out);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    TranslateSdlEvent(wheel, 1, pointer, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].y, -240);
    EXPECT_EQ(out[1].y, 240);
}

// Left, right and middle carry masks 1, 2 and 4. With a default tracker the position is the
// event's own, even at the last row, 959, of a 960-high client.
TEST(EventTranslate, ButtonsCarryTheirMaskAndTheClientPosition) {
    PointerTracker pointer;
    pointer.SetClientSize(1280, 960);
    const std::pair<Uint8, uint8_t> buttons[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4}};
    for (auto [which, mask] : buttons) {
        std::vector<DeviceEvent> out;
        TranslateSdlEvent(button(SDL_MOUSEBUTTONDOWN, which, 3, 959), 1, pointer, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, DeviceButtonDown);
        EXPECT_EQ(out[0].buttons, mask);
        EXPECT_EQ(out[0].x, 3);
        EXPECT_EQ(out[0].y, 959);
    }
}

// dx and dy are the motion since the last cursor in 200ths of the client height: 96 px * 200 / 960
// = 20 and 48 px * 200 / 960 = 10.
TEST(EventTranslate, FreePointerFollowsTheCursorAndMotionIsIn200thsOfTheHeight) {
    PointerTracker pointer;
    pointer.SetClientSize(1280, 960);
    std::vector<DeviceEvent> out;
    TranslateSdlEvent(motion(100, 100), 1, pointer, out);
    TranslateSdlEvent(motion(196, 148), 2, pointer, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].x, 196);
    EXPECT_EQ(out[1].y, 148);
    EXPECT_FLOAT_EQ(out[1].dx, 20.0f);  // 96 px of a 960 px high client
    EXPECT_FLOAT_EQ(out[1].dy, 10.0f);
}

// With the cursor hidden, the pointer moves by the cursor's motion from the position given to
// SetLastCursor. For example, (430, 280) from (400, 300) moves it by (30, -20), and a huge jump is
// clamped to the client area, here x 800 and y 0.
TEST(EventTranslate, CapturedPointerMovesByMotionFromTheRecentredCursorAndStaysInside) {
    PointerTracker pointer;
    pointer.SetClientSize(800, 600);
    pointer.SetCursorShown(false);
    pointer.SetLastCursor(400, 300);
    std::vector<DeviceEvent> out;
    // The warp back to the centre moves nothing.
    TranslateSdlEvent(motion(400, 300), 1, pointer, out);
    EXPECT_EQ(out.back().x, 400);
    EXPECT_EQ(out.back().y, 300);
    TranslateSdlEvent(motion(430, 280), 2, pointer, out);
    EXPECT_EQ(out.back().x, 430);
    EXPECT_EQ(out.back().y, 280);
    pointer.SetLastCursor(400, 300);
    // A big jump leaves the position clamped to the client area.
    TranslateSdlEvent(motion(10000, -10000), 3, pointer, out);
    EXPECT_EQ(out.back().x, 800);
    EXPECT_EQ(out.back().y, 0);
    // A click reports where the captured pointer is, not where the hidden cursor sits.
    TranslateSdlEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), 4, pointer, out);
    EXPECT_EQ(out.back().x, 800);
    EXPECT_EQ(out.back().y, 0);
}

// A resize sets the tracker's client size and queues the new height in y.
TEST(EventTranslate, ResizeTeachesThePointerTheClientSize) {
    PointerTracker pointer;
    std::vector<DeviceEvent> out;
    TranslateSdlEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), 1, pointer, out);
    EXPECT_EQ(pointer.ClientWidth(), 640);
    EXPECT_EQ(pointer.ClientHeight(), 480);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].y, 480);
}

// Invalid bytes are dropped and the rest decoded. The stray 0xFF and the unfinished sequence at
// the end vanish, leaving 'a' and 'b'.
TEST(EventTranslate, MalformedUtf8IsSkipped) {
    EXPECT_EQ(DecodeUtf8("a\xFF" "b\xC5"), (std::vector<uint32_t>{'a', 'b'}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
}

} // namespace
