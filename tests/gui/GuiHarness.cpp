/*
 * Drives the engine as the game loop would, for the GUI tests. startWindow opens rendering once
 * per process, the input helpers queue timestamped device events that the next frame's PumpEvents
 * folds into the polled pointer state, and frame runs pump, update, draw and end of frame in that
 * order. frameAndGrab runs the same steps but reads the pixels back and clears the screen
 * afterwards. The rest writes test content: solid pictures, invisible settings layers, painted
 * screens and a bitmap font.
 */
#include "GuiHarness.h"

#include <chrono>

#include "content/BitmapFontWriter.h"
#include "content/FontFace.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "gui/ScreenManager.h"
#include "platform/WindowTestSupport.h"
#include "support/RenderSession.h"

namespace guitest {

bool startWindow() {
    // A function-local static, set only after startRender succeeds, so the pointer is moved away
    // once per process.
    static bool pointerAway = false;
    if (!qftest::startRender()) return false;
    // The X server's own pointer would otherwise report where it stands inside the window.
    if (!pointerAway) qftest::movePointerAway(SDL_GL_GetCurrentWindow());
    pointerAway = true;
    return true;
}

namespace {

void queue(int32_t kind, int x, int y, uint8_t buttons) {
    Kest3::DeviceEvent event;
    event.kind = kind;
    event.time = Kest3::TimeMicros();
    event.x = x;
    event.y = y;
    // buttons is 1 for down and up events and 0 for moves and typed characters.
    event.buttons = buttons;
    Kest3::QueueDeviceEvent(event);
}

} // namespace

void pointerMove(int x, int y) { queue(Kest3::DevicePointerMoved, x, y, 0); }
void pointerDown(int x, int y) { queue(Kest3::DeviceButtonDown, x, y, 1); }
void pointerUp(int x, int y) { queue(Kest3::DeviceButtonUp, x, y, 1); }
// A typed character rides in x as its numeric value.
void typeCharacter(uint32_t character) { queue(Kest3::DeviceCharacter, int(character), 0, 0); }

void frame(ScreenManager& manager) {
    Kest3::PumpEvents();
    // The manager reads pointer 0's polled state after the pump, not the queued events themselves.
    manager.update(Kest3::MouseX(0), Kest3::MouseY(0), Kest3::MouseButtons(0));
    qftest::beginCleanFrame();
    manager.draw();
    Kest3::GetRender()->EndFrame(0, 1);
}

std::vector<uint32_t> frameAndGrab(ScreenManager& manager) {
    Kest3::PumpEvents();
    manager.update(Kest3::MouseX(0), Kest3::MouseY(0), Kest3::MouseButtons(0));
    qftest::beginCleanFrame();
    manager.draw();
    std::vector<uint32_t> pixels = qftest::endFrameAndGrab();
    qftest::clearScreen();
    return pixels;
}

void frames(ScreenManager& manager, int count) {
    for (int i = 0; i < count; ++i) frame(manager);
}

bool frameUntilShown(ScreenManager& manager) {
    // A wall-clock deadline rather than a frame count; the loop stops as soon as the state is
    // Shown.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (manager.currentState() != Screen::Shown && std::chrono::steady_clock::now() < until) frame(manager);
    return manager.currentState() == Screen::Shown;
}

void click(ScreenManager& manager, int x, int y) {
    pointerDown(x, y);
    frames(manager, 2);
    pointerUp(x, y);
    frames(manager, 2);
}

uint32_t rgbAt(const std::vector<uint32_t>& screen, int x, int y) {
    const qftest::Rgba p = qftest::pixel(screen, x, y);
    // Packs the channels without alpha, e.g. r 0x20, g 0x40, b 0xC0 gives 0x2040C0.
    return uint32_t(p.r << 16 | p.g << 8 | p.b);
}

bool nearRgb(const std::vector<uint32_t>& screen, int x, int y, uint32_t rgb, int tolerance) {
    // Each channel is shifted and masked to one byte, so anything above bit 23, such as an alpha
    // byte, is ignored.
    const qftest::Rgba want{int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
    return qftest::near(screen, x, y, want, tolerance);
}

qfcontent::Image solid(int width, int height, uint32_t argb) { return qfcontent::Image(width, height, argb); }

void addSettings(qfcontent::ArtFolder& folder, const std::string& file, const std::string& name) {
    // The settings live in the layer's name; the picture is only a one-pixel image passed to
    // addLayer with false.
    folder.addLayer(file, name, 0, 0, qfcontent::Image(1, 1), false);
}

qfcontent::ArtFolder paintedScreen(uint32_t argb, const std::string& fade) {
    qfcontent::ArtFolder f(1024, 768);
    // An empty fade writes no settings layer at all.
    if (!fade.empty())
        addSettings(f, "screen.png",
                    "<screen fadein_time=0.2 fadeout_time=0.2 fadein=" + fade + " fadeout=" + fade + ">");
    f.beginGroup("<name=paint>");
    f.addLayer("paint.png", "<panel>", 0, 0, solid(1024, 768, argb));
    f.endGroup();
    return f;
}

bool writeTestFont(const std::string& folder) {
    qfcontent::FontFace face;
    // Fails when that system font file is missing.
    if (!face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20)) return false;
    std::u16string characters;
    // Printable ASCII only, 32 through 126; other characters have no glyph in this font.
    for (char16_t c = 32; c < 127; ++c) characters.push_back(c);
    qfcontent::BitmapFontPicture font = qfcontent::buildBitmapFont(face, characters);
    return qfcontent::writeBitmapFont(folder + "/font.png", folder + "/font.data", font);
}

} // namespace guitest
