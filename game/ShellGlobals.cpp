/*
 * Keeps the game layer's shared picture, font, text colour and hint base as function-local
 * statics, each made on its first call; the heap objects are allocated once and never deleted.
 */
#include "game/ShellGlobals.h"

#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "text/BitmapFont.h"

namespace RUV {

Kest3::Picture& BlankPicture() {
    static Kest3::Picture* picture = new Kest3::Picture();
    return *picture;
}

Kest3::Picture& SoftwareCursor() {
    static Kest3::Picture* picture = new Kest3::Picture();
    return *picture;
}

void DrawSoftwareCursor() {
    Kest3::Picture& cursor = SoftwareCursor();
    // IsReady also takes over a picture that has just arrived from the loader.
    if (!cursor.IsReady()) return;
    // Drawn at pointer 0's position, after the frame's other drawing calls that precede it.
    cursor.Draw(Kest3::MouseX(0), Kest3::MouseY(0));
}

BitmapFont& GlobalFont() {
    static BitmapFont* font = new BitmapFont();
    return *font;
}

uint32_t& DefaultTextColour() {
    static uint32_t colour = 0xFF200D0D;
    return colour;
}

int64_t& HintChargeBase() {
    static int64_t base = 0;
    return base;
}

} // namespace RUV
