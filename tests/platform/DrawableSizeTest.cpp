// Drawing and pointer mapping follow the window's real size when the window system does not give the
// size asked for: here full screen on a bare X server (no window manager keeps the window at its old
// size while SDL reports the desktop's), and a resize done behind the engine's back.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "content/Image.h"
#include "content/PngWriter.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
// After the test framework: it pulls in Xlib, whose macros (None, Bool) break the framework's headers.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// What the X server says the window's size is.
bool realSize(int& width, int& height) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// 0xRRGGBB of the real window's pixel (x, y), y from the top.
uint32_t windowPixel(int x, int y, int height) {
    unsigned char p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

class DrawableSize : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qftest::startRender());
        // The logical screen in red with a blue 64-pixel square in its bottom-right corner.
        qfcontent::Image art(1024, 768, kRed);
        for (int y = 704; y < 768; ++y)
            for (int x = 960; x < 1024; ++x) art.set(x, y, kBlue);
        ASSERT_TRUE(qfcontent::writePng(dir_.path() / "screen.png", art));
        ASSERT_TRUE(picture_.Load(dir_.str() + "/screen.png"));
        ASSERT_TRUE(picture_.IsReady());
    }
    void TearDown() override { Kest3::SetVideoMode(1024, 768, false); }

    // Pumps until the screen size the engine uses is the window's real one.
    void followTheRealSize() {
        ASSERT_TRUE(qftest::waitUntil([&] {
            Kest3::PumpEvents();
            return realSize(width_, height_) && Kest3::ScreenWidth() == width_ && Kest3::ScreenHeight() == height_;
        })) << "real " << width_ << "x" << height_ << ", used " << Kest3::ScreenWidth() << "x" << Kest3::ScreenHeight();
    }

    // The logical picture fills the real window: its corners land in the window's corners.
    void expectThePictureFillsTheWindow() {
        Kest3::BeginFrame();
        picture_.Draw(0, 0);
        Kest3::GetRender()->EndFrame(0, 0);
        const int inset = 4;
        EXPECT_EQ(windowPixel(inset, inset, height_), 0xFF0000u) << "top left";
        EXPECT_EQ(windowPixel(width_ - inset, inset, height_), 0xFF0000u) << "top right";
        EXPECT_EQ(windowPixel(inset, height_ - inset, height_), 0xFF0000u) << "bottom left";
        EXPECT_EQ(windowPixel(width_ - inset, height_ - inset, height_), 0x0000FFu) << "bottom right: the blue square";
        const int squareLeft = width_ * 960 / 1024;
        EXPECT_EQ(windowPixel(squareLeft - inset, height_ - inset, height_), 0xFF0000u) << "left of the square";
        EXPECT_EQ(windowPixel(squareLeft + inset, height_ - inset, height_), 0x0000FFu) << "inside the square";
    }

    // A click at a real window pixel reads as the logical pixel drawn there.
    void expectAClickLandsWhereItIsDrawn() {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = width_ - 10;
        e.button.y = height_ - 10;
        SDL_PushEvent(&e);
        Kest3::PumpEvents();
        EXPECT_EQ(Kest3::MouseX(0), (width_ - 10) * 1024 / width_);
        EXPECT_EQ(Kest3::MouseY(0), (height_ - 10) * 768 / height_);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        Kest3::PumpEvents();
    }

    qftest::TempDir dir_;
    Kest3::Picture picture_;
    int width_ = 0, height_ = 0;
};

TEST_F(DrawableSize, FullScreenThatKeepsTheOldSizeIsFilledAndClickedWhereDrawn) {
    Kest3::SetVideoMode(1024, 768, true);
    followTheRealSize();
    expectThePictureFillsTheWindow();
    expectAClickLandsWhereItIsDrawn();
}

TEST_F(DrawableSize, WindowResizedBehindTheEnginesBackIsFilledAndClickedWhereDrawn) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 500);
    followTheRealSize();
    EXPECT_EQ(width_, 800);
    expectThePictureFillsTheWindow();
    expectAClickLandsWhereItIsDrawn();
}

} // namespace
