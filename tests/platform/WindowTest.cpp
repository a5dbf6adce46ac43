// The real SDL window with OpenGL under an X server: opening, reconfiguring, events through the pump,
// the status line, shared contexts and full screen.
#include "WindowTestSupport.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <thread>

namespace {

using namespace Kest3;
using namespace qftest;

TEST(Window, OpensWithTheTitleSizeAndASoftwareCompatibilityContext) {
    SDL_Window* window = openTestWindow(u"Quenfold \u0141\u00f3d\u017a");
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Quenfold \xC5\x81\xC3\xB3" "d\xC5\xBA");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(ScreenWidth(), 1024);
    EXPECT_EQ(ScreenHeight(), 768);
    EXPECT_EQ(LogicalWidth(), 1024);
    EXPECT_EQ(LogicalHeight(), 768);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::strstr(renderer, "llvmpipe"), nullptr) << renderer;
    // The fixed-function pipeline is there: a core profile would refuse glBegin and report an error.
    int profile = -1;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    glGetError();
    glBegin(GL_TRIANGLES);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int depth = 0, doubleBuffer = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(doubleBuffer, 1);
}

TEST(Window, ReconfiguringKeepsTheContextAndItsTextures) {
    SDL_Window* window = openTestWindow(u"Quenfold");
    ASSERT_NE(window, nullptr);
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);

    SetVideoMode(800, 600, false);  // the window exists: it is reconfigured at once
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), window);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
    EXPECT_TRUE(glIsTexture(texture));
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    PumpEvents();
    EXPECT_EQ(ScreenWidth(), 800);
    EXPECT_EQ(ScreenHeight(), 600);
    // The logical size was set by the first request only.
    EXPECT_EQ(LogicalWidth(), 1024);

    SetWindowTitle(u"Renamed");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Renamed");
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
}

TEST(Window, PushedKeysReachTheStateThroughThePump) {
    SDL_Window* window = openTestWindow(u"Quenfold");
    ASSERT_NE(window, nullptr);
    while (PopChar() != 0) {}

    push(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    push(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
    push(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP);
    PumpEvents();
    EXPECT_EQ(KeyState(8), 1);
    EXPECT_EQ(KeyState(13), 1);
    EXPECT_EQ(KeyState(130), 1);
    EXPECT_EQ(KeyStatePrev(8), 0);
    EXPECT_EQ(PopChar(), 8u);
    EXPECT_EQ(PopChar(), 13u);
    EXPECT_EQ(PopChar(), 0u);

    // Holding Backspace: no new press, but the character keeps coming.
    push(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 1);
    push(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 1);
    PumpEvents();
    EXPECT_EQ(KeyStatePrev(8), 1);
    EXPECT_EQ(KeyState(8), 1);
    EXPECT_EQ(PopChar(), 8u);
    EXPECT_EQ(PopChar(), 8u);
    EXPECT_EQ(PopChar(), 0u);

    // A repeat after the release presses nothing.
    push(SDL_KEYUP, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    push(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 1);
    PumpEvents();
    EXPECT_EQ(KeyState(8), 0);
    EXPECT_EQ(PopChar(), 8u);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC4\x85");  // 'ą'
    SDL_PushEvent(&text);
    PumpEvents();
    EXPECT_EQ(PopChar(), 0x105u);
}

TEST(Window, ClicksArriveInLogicalPixels) {
    SDL_Window* window = openTestWindow(u"Quenfold", 1280, 960);
    ASSERT_NE(window, nullptr);
    SetLogicalSize(1024, 768);
    movePointerAway(window);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 480;
    SDL_PushEvent(&e);
    PumpEvents();
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    PumpEvents();
    EXPECT_EQ(MouseX(0), 512);
    EXPECT_EQ(MouseY(0), 384);
    EXPECT_EQ(MouseButtons(0), 3);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    PumpEvents();
    EXPECT_EQ(MouseButtons(0), 2);
    EXPECT_EQ(MouseButtonsPrev(0), 3);
}

TEST(Window, EmptyTitleShowsTheStatusLine) {
    SDL_Window* window = openTestWindow(u"");
    ASSERT_NE(window, nullptr);
    // 1 ms between frames makes the 30 frames last more than the 10 ms the status line waits for.
    for (int i = 0; i < 40; ++i) {
        PresentWindow(FrameCounters{7, 2, 99});
        SleepMs(1);
    }
    std::regex shape(R"(kest2l - \d+ fps \[\d+ us\] / 7 dips / 2 subdips / 99 tris / 0 0 0 \d+)");
    EXPECT_TRUE(std::regex_match(SDL_GetWindowTitle(window), shape)) << SDL_GetWindowTitle(window);
}

TEST(Window, TitledWindowKeepsItsTitle) {
    SDL_Window* window = openTestWindow(u"Quenfold");
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 40; ++i) {
        PresentWindow(FrameCounters{});
        SleepMs(1);
    }
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Quenfold");
}

TEST(Window, SharedContextSeesTheWindowsTexturesFromAWorker) {
    SDL_Window* window = openTestWindow(u"Quenfold");
    ASSERT_NE(window, nullptr);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glFinish();

    void* shared = CreateSharedGLContext();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), window);  // the window's context is current again
    bool made = false, seen = false;
    std::thread worker([&] {
        made = MakeGLContextCurrent(shared);
        seen = made && glIsTexture(texture);
        MakeGLContextCurrent(nullptr);
    });
    worker.join();
    EXPECT_TRUE(made);
    EXPECT_TRUE(seen);
    DeleteGLContext(shared);
    EXPECT_TRUE(MakeWindowContextCurrent());
    EXPECT_TRUE(glIsTexture(texture));
}

// The virtual X server lists only its own 1280 x 1024 mode, larger than the request: no mode change,
// the window is asked to cover the desktop. Without a window manager nobody resizes it, so the size
// written back and drawn for is the one it keeps; going back to a window gives the requested size.
TEST(Window, FullScreenWithoutAFittingModeAsksToCoverTheDesktopAndUsesTheSizeItGets) {
    SetSleepInBackground(false);
    SetVideoMode(1024, 768, true);
    WindowRequest r = CurrentWindowRequest();
    int width = r.width, height = r.height;
    ASSERT_TRUE(OpenWindow(r.mode, width, height, &r.title));
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_FALSE(FullScreenModeApplied());
    UpdateScreenSize();
    EXPECT_EQ(ScreenWidth(), 1024);
    EXPECT_EQ(ScreenHeight(), 768);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));

    SetVideoMode(1024, 768, false);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), window);
}

} // namespace
