// Window behaviour that needs the X server's keyboard focus or pointer: focus handling, pointer
// capture, and real key presses and clicks sent through the test extension. Run alone, since any
// other test's window takes the focus when it opens.
#include "WindowTestSupport.h"

#include "engine/platform/DebugMenu.h"

#include <gtest/gtest.h>
// After the test framework: it pulls in Xlib, whose macros (None, Bool) break the framework's headers.
#include <SDL_syswm.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Kest3;
using namespace qftest;

TEST(WindowFocus, ShownWindowGetsTheFocus) {
    SDL_Window* window = openTestWindow(u"Quenfold");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(pumpUntilFocused(window));
}

TEST(WindowFocus, CapturedPointerIsHiddenGrabbedAndRecentred) {
    SDL_Window* window = openTestWindow(u"Quenfold");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(pumpUntilFocused(window));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    SetMouseFree(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_TRUE(SDL_GetWindowMouseGrab(window));
    EXPECT_FALSE(CursorShown());
    SDL_WarpMouseInWindow(window, 100, 100);
    PumpEvents();
    // The pump put the cursor back in the middle of the window; let the X server catch up.
    int x = -1, y = -1;
    pumpUntil([&] {
        SDL_GetMouseState(&x, &y);
        return x == 512 && y == 384;
    });
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);

    SetMouseFree(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(SDL_GetWindowMouseGrab(window));
    EXPECT_TRUE(CursorShown());
}

// Records what full screen asked of the display, since a virtual X server cannot switch modes.
class RecordingDisplay : public IDisplayBackend {
public:
    std::vector<DisplayModeInfo> Modes() override { return {{800, 600, 60, 24}, {1024, 768, 60, 24}}; }
    DisplayModeInfo Desktop() override { return {1280, 1024, 60, 24}; }
    bool EnterFullScreen(const DisplayModeInfo& mode) override {
        calls += "enter " + std::to_string(mode.width) + "x" + std::to_string(mode.height) + ";";
        return true;
    }
    void EnterDesktopFullScreen() override { calls += "desktop;"; }
    void LeaveFullScreen() override { calls += "leave;"; }
    void Minimize() override { calls += "minimise;"; }
    void Restore() override { calls += "restore;"; }
    std::string calls;
};

TEST(WindowFocus, FullScreenGivesTheModeBackWhileAwayAndTakesItAgainOnReturn) {
    RecordingDisplay display;
    SetDisplayBackendForTesting(&display);
    SetSleepInBackground(false);
    SetVideoMode(1024, 768, true);
    WindowRequest r = CurrentWindowRequest();
    ASSERT_EQ(r.mode, FullScreen);
    int width = r.width, height = r.height;
    ASSERT_TRUE(OpenWindow(r.mode, width, height, &r.title));
    EXPECT_EQ(display.calls, "enter 1024x768;");
    DisplayModeInfo saved;
    ASSERT_TRUE(FullScreenModeApplied(&saved));
    EXPECT_EQ(saved.width, 1024);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(pumpUntilFocused(window));
    SetMouseFree(false);
    display.calls.clear();

    pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PumpEvents();
    EXPECT_EQ(display.calls, "leave;minimise;");
    EXPECT_FALSE(WindowActive());
    EXPECT_TRUE(CursorShown());

    display.calls.clear();
    pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpEvents();
    EXPECT_EQ(display.calls, "restore;enter 1024x768;");
    EXPECT_TRUE(WindowActive());
    EXPECT_FALSE(CursorShown());  // free was not requested: captured again
    SetDisplayBackendForTesting(nullptr);
}

TEST(WindowFocus, WindowedFocusChangesOnlyMoveThePointerCapture) {
    SDL_Window* window = openTestWindow(u"Quenfold");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(pumpUntilFocused(window));
    SetMouseFree(false);
    pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PumpEvents();
    EXPECT_FALSE(WindowActive());
    EXPECT_TRUE(CursorShown());
    EXPECT_FALSE(FullScreenModeApplied());
    pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpEvents();
    EXPECT_TRUE(WindowActive());
    EXPECT_FALSE(CursorShown());
}



// Real key presses and clicks from the X server's test extension, through SDL, to the polled state.
class RealInput : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = openTestWindow(u"Quenfold", 1280, 960);
        ASSERT_NE(window_, nullptr);
        SetMouseFree(true);  // a captured pointer moves by relative motion only
        SetLogicalSize(1024, 768);
        ASSERT_TRUE(pumpUntilFocused(window_));
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        xid_ = std::to_string(info.info.x11.window);
        while (PopChar() != 0) {}
    }
    void TearDown() override { SetDebugMenuOpener(nullptr); }
    static void xdotool(const std::string& args) {
        ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
    }
    SDL_Window* window_ = nullptr;
    std::string xid_;
};

TEST_F(RealInput, TypedTextAndControlCharactersArriveInOrder) {
    xdotool("key BackSpace a Return");
    std::vector<uint32_t> typed;
    ASSERT_TRUE(pumpUntil([&] {
        for (uint32_t c; (c = PopChar()) != 0;) typed.push_back(c);
        return typed.size() >= 3;
    }));
    EXPECT_EQ(typed, (std::vector<uint32_t>{8, 'a', 13}));
}

TEST_F(RealInput, HeldKeyIsOnePressUntilReleased) {
    xdotool("keydown Up");
    ASSERT_TRUE(pumpUntil([] { return KeyState(130) == 1; }));
    xdotool("keyup Up");
    ASSERT_TRUE(pumpUntil([] { return KeyState(130) == 0; }));
    EXPECT_EQ(KeyStatePrev(130), 1);
}

TEST_F(RealInput, ClickLandsInLogicalPixels) {
    xdotool("mousemove --window " + xid_ + " 640 480");
    ASSERT_TRUE(pumpUntil([] { return MouseX(0) == 512 && MouseY(0) == 384; }));
    xdotool("mousedown 1");
    ASSERT_TRUE(pumpUntil([] { return MouseButtons(0) == 1; }));
    EXPECT_EQ(MouseX(0), 512);
    EXPECT_EQ(MouseY(0), 384);
    xdotool("mouseup 1");
    ASSERT_TRUE(pumpUntil([] { return MouseButtons(0) == 0; }));
}

// Pumps until a frame sees the button go down, then answers what the next frame sees.
struct SeenClick {
    int16_t downX = -1, downY = -1;
    uint8_t after = 0xFF, afterPrev = 0;
    int16_t afterX = -1, afterY = -1;
};
SeenClick pumpThroughAClick() {
    SeenClick seen;
    if (!pumpUntil([] { return MouseButtons(0) == 1 && MouseButtonsPrev(0) == 0; })) return seen;
    seen.downX = MouseX(0);
    seen.downY = MouseY(0);
    PumpEvents();
    seen.after = MouseButtons(0);
    seen.afterPrev = MouseButtonsPrev(0);
    seen.afterX = MouseX(0);
    seen.afterY = MouseY(0);
    return seen;
}

// xdotool sends the press and the release back to back (then the move away): all reach one pump.
TEST_F(RealInput, QuickClickIsSeenDownThenUpWhereItHappened) {
    xdotool("mousemove --window " + xid_ + " 640 480");
    ASSERT_TRUE(pumpUntil([] { return MouseX(0) == 512 && MouseY(0) == 384; }));
    xdotool("click 1 mousemove --window " + xid_ + " 100 100");
    const SeenClick seen = pumpThroughAClick();
    EXPECT_EQ(seen.downX, 512);
    EXPECT_EQ(seen.downY, 384);
    EXPECT_EQ(seen.after, 0) << "the next frame sees the release";
    EXPECT_EQ(seen.afterPrev, 1);
    EXPECT_EQ(seen.afterX, 512) << "released where it was pressed, not where the pointer went";
    EXPECT_EQ(seen.afterY, 384);
    ASSERT_TRUE(pumpUntil([] { return MouseX(0) == 80 && MouseY(0) == 80; }));
}

TEST_F(RealInput, LeftShiftF12OpensTheDebugMenu) {
    int opened = 0;
    SetDebugMenuOpener([&](const std::vector<DebugMenuEntry>&) {
        ++opened;
        return static_cast<int>(DebugMenuFreeCamera);
    });
    xdotool("keydown F12");
    ASSERT_TRUE(pumpUntil([] { return KeyState(123) == 1; }));
    EXPECT_EQ(opened, 0);
    xdotool("keyup F12");
    ASSERT_TRUE(pumpUntil([] { return KeyState(123) == 0; }));

    xdotool("keydown Shift_L keydown F12");
    ASSERT_TRUE(pumpUntil([&] { return opened == 1; }));
    EXPECT_EQ(KeyState(123), 0);  // the chord's F12 never reaches the game
    EXPECT_EQ(KeyState(16), 1);
    xdotool("keyup F12 keyup Shift_L");
    ASSERT_TRUE(pumpUntil([] { return KeyState(16) == 0; }));
    EXPECT_TRUE(GetDebugFlags().freeCameraOverride);
}

} // namespace
