#include "GuiHarness.h"

#include <cstdlib>

#include "content/BitmapFontWriter.h"
#include "content/FontFace.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "gui/ScreenManager.h"
#include "platform/WindowTestSupport.h"

namespace guitest {

bool startWindow() {
    if (Kest3::GetRender()) return true;
    Kest3::SetVideoMode(1024, 768, false);
    if (!Kest3::RenderInitWithParameters("NO_VSYNC NO_SLEEP")) return false;
    Kest3::UpdateScreenSize();
    // The X server's own pointer would otherwise report where it stands inside the window.
    qftest::movePointerAway(SDL_GL_GetCurrentWindow());
    return true;
}

namespace {

void queue(int32_t kind, int x, int y, uint8_t buttons) {
    Kest3::DeviceEvent event;
    event.kind = kind;
    event.time = Kest3::TimeMicros();
    event.x = x;
    event.y = y;
    event.buttons = buttons;
    Kest3::QueueDeviceEvent(event);
}

} // namespace

void pointerMove(int x, int y) { queue(Kest3::DevicePointerMoved, x, y, 0); }
void pointerDown(int x, int y) { queue(Kest3::DeviceButtonDown, x, y, 1); }
void pointerUp(int x, int y) { queue(Kest3::DeviceButtonUp, x, y, 1); }
void typeCharacter(uint32_t character) { queue(Kest3::DeviceCharacter, int(character), 0, 0); }

void frame(ScreenManager& manager) {
    Kest3::PumpEvents();
    manager.update(Kest3::MouseX(0), Kest3::MouseY(0), Kest3::MouseButtons(0));
    Kest3::BeginFrame();
    Kest3::GetRender()->EndFrame(0, 1);
    Kest3::BeginFrame();
    manager.draw();
    Kest3::GetRender()->EndFrame(0, 1);
}

std::vector<uint32_t> frameAndGrab(ScreenManager& manager) {
    Kest3::PumpEvents();
    manager.update(Kest3::MouseX(0), Kest3::MouseY(0), Kest3::MouseButtons(0));
    Kest3::BeginFrame();
    Kest3::GetRender()->EndFrame(0, 1);
    Kest3::BeginFrame();
    manager.draw();
    Kest3::GetRender()->EndFrame(0, 0);
    std::vector<uint32_t> pixels = Kest3::ReadScreenPixels(0, 0, 1024, 768);
    Kest3::BeginFrame();
    Kest3::GetRender()->EndFrame(0, 1);
    return pixels;
}

void frames(ScreenManager& manager, int count) {
    for (int i = 0; i < count; ++i) frame(manager);
}

void click(ScreenManager& manager, int x, int y) {
    pointerDown(x, y);
    frames(manager, 2);
    pointerUp(x, y);
    frames(manager, 2);
}

uint32_t rgbAt(const std::vector<uint32_t>& screen, int x, int y) {
    const uint32_t v = screen[std::size_t(y) * 1024 + std::size_t(x)];
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

bool nearRgb(const std::vector<uint32_t>& screen, int x, int y, uint32_t rgb, int tolerance) {
    const uint32_t got = rgbAt(screen, x, y);
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

qfcontent::Image solid(int width, int height, uint32_t argb) { return qfcontent::Image(width, height, argb); }

void addSettings(qfcontent::ArtFolder& folder, const std::string& file, const std::string& name) {
    folder.addLayer(file, name, 0, 0, qfcontent::Image(1, 1), false);
}

bool writeTestFont(const std::string& folder) {
    qfcontent::FontFace face;
    if (!face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20)) return false;
    std::u16string characters;
    for (char16_t c = 32; c < 127; ++c) characters.push_back(c);
    qfcontent::BitmapFontPicture font = qfcontent::buildBitmapFont(face, characters);
    return qfcontent::writeBitmapFont(folder + "/font.png", folder + "/font.data", font);
}

} // namespace guitest
