/*
 * Draws the black veils of the loading screens and provides the blank screen and the single
 * instance of each screen. DrawVeil stretches the picture from BlankPicture over the logical
 * screen, and the fade methods turn elapsed milliseconds into an opacity clamped by VeilOpacity.
 */
#include "game/Loading.h"

#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/ShellGlobals.h"

#include <algorithm>

namespace RUV::Loading {

void DrawVeil(int opacity) {
    Kest3::Picture& blank = BlankPicture();
    Kest3::IRender* render = Kest3::GetRender();
    if (opacity <= 0 || !render || !blank.IsReady() || blank.GetWidth() <= 0 || blank.GetHeight() <= 0) return;
    float width = 0, height = 0, unused = 0;
    render->GetLogicalSize(width, height, unused);
    // Stretched from its top-left corner, so a picture of any size covers the whole screen.
    int32_t scaleX = static_cast<int32_t>((width * Kest3::UnitScale + blank.GetWidth() - 1) / blank.GetWidth());
    int32_t scaleY = static_cast<int32_t>((height * Kest3::UnitScale + blank.GetHeight() - 1) / blank.GetHeight());
    blank.Draw(0, 0, -1.0f, 0, 0, -1, -1, static_cast<uint8_t>(std::min(opacity, 255)), 0, 0xFF000000u,
               Kest3::BlendAlpha, 0, 0, scaleX, scaleY);
}

int VeilOpacity(int64_t value, int maximum) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, maximum));
}

Kest3::Picture* Blank::picture() {
    static Kest3::Picture* empty = new Kest3::Picture();
    return empty;
}

bool Blank::progress(int) {
    Kest3::BeginFrame();
    Kest3::EndFrame();
    return Kest3::PumpEvents();
}

void Blank::drawFadeIn(int ms) {
    // At 0 ms the veil is fully black; at 125 of 250 ms it is 255 - 127 = 128; past 250 ms the
    // clamp holds it at 0.
    DrawVeil(VeilOpacity(255 - int64_t{ms} * 255 / fadeInTime(), 255));
}

void Blank::drawFadeOut(int ms) {
    DrawVeil(VeilOpacity(int64_t{ms} * 255 / fadeOutTime(), 255));
}

Blank& BlankScreen() {
    static Blank* screen = new Blank();
    return *screen;
}

NapisLoadingKropkiSlow& SlowDotsScreen(bool wide) {
    static NapisLoadingKropkiSlow* screen = new NapisLoadingKropkiSlow();
    screen->setWide(wide);
    return *screen;
}

} // namespace RUV::Loading
