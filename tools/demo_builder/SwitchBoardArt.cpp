// The demo's switch boards: the grille of the cellar window (six bars, four knobs, the window that
// opens behind it) and the harbour master's safe (ten keys pressed in one order, its door, the keys
// behind it and the lamplight overlay), with the sounds they play.
#include "Demo.h"
#include "SwitchBoardArt.h"

#include <string>

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/Synth.h"

using namespace qfcontent;

namespace {

// Shared palette: iron and steel for the grille and the safe, brass for knobs and keys, and kGlow
// for lit knobs, the open window's lamp and the key glows.
constexpr Argb kIron = argb(255, 58, 60, 66), kIronLight = argb(255, 120, 124, 132),
               kBrass = argb(255, 196, 156, 70), kBrassDark = argb(255, 120, 90, 36), kSteel = argb(255, 96, 104, 112),
               kGlow = argb(255, 255, 226, 120);

// Top edge of the control area: 110 on the 768-high art and 60 on any other height (the 576-high
// wide art); every position below is measured from it.
int top(int height) { return height == 768 ? 110 : 60; }

// A number lettered in the middle of a picture.
void letter(Demo& demo, Image& img, const std::u16string& text, Argb ink) {
    // Centres the text by its measured width and the font's line height, with integer division
    // flooring odd remainders: a 30-wide number on a 90-wide knob starts at x = 30.
    drawText(img, demo.text, (img.width() - measureText(demo.text, text)) / 2, (img.height() - demo.text.lineHeight()) / 2,
             text, ink);
}

// Widens the decimal digits one char16_t at a time, which works because std::to_string yields only
// ASCII characters.
std::u16string number(int n) {
    std::u16string text;
    for (char c : std::to_string(n)) text.push_back(char16_t(c));
    return text;
}

// A named control of one picture.
void addPicture(ArtFolder& f, const std::string& name, RingPoint at, const Image& picture) {
    // One group per control, with the group and its single layer both named after the control, so
    // the picture is found as name.png under the tag <name>.
    f.beginGroup("<name=" + name + ">");
    f.addLayer(name + ".png", "<" + name + ">", at.x, at.y, picture);
    f.endGroup();
}

// A push button with its normal picture and the one it shows while pressed in (disabled).
void addButton(ArtFolder& f, const std::string& name, RingPoint at, const Image& normal, const Image& in) {
    // Both layers sit at the same corner, so the pressed picture replaces the normal one exactly;
    // the files are name_normal.png and name_in.png.
    f.beginGroup("<button name=" + name + ">");
    f.addLayer(name + "_normal.png", "<normal>", at.x, at.y, normal);
    f.addLayer(name + "_in.png", "<disabled>", at.x, at.y, in);
    f.endGroup();
}

void addBackdrop(ArtFolder& f, int height, Argb upper, Argb lower) {
    // A full-width 1024 gradient from upper at the top to lower at the bottom, placed at the
    // origin as the control "back".
    Image back(1024, height);
    fillVerticalGradient(back, 0, height, upper, lower);
    addPicture(f, "back", {0, 0}, back);
}

// ---- the cellar window grille ----

constexpr int kBarWidth = 40, kBarHeight = 260;

// A closed bar: a shaft inset 4 px on each side, a light strip down it, and two full-width
// crosspieces at y 30 and y 210 (260 - 50).
Image ironBar() {
    Image img(kBarWidth, kBarHeight);
    fillRoundedRect(img, 4, 0, kBarWidth - 8, kBarHeight, 6, kIron);
    fillRoundedRect(img, 10, 4, 6, kBarHeight - 8, 3, kIronLight);
    for (int y : {30, kBarHeight - 50}) fillRoundedRect(img, 0, float(y), kBarWidth, 20, 4, kIron);
    return img;
}

// A bar swung up out of the way: only its hinge and the groove it leaves.
Image swungBar() {
    // Same size as ironBar, so the open and close pictures of bar k share the one corner given by
    // grilleBar; the groove is translucent (alpha 120).
    Image img(kBarWidth, kBarHeight);
    fillRoundedRect(img, 16, 20, 8, kBarHeight - 40, 4, argb(120, 10, 16, 30));
    fillRoundedRect(img, 2, 0, kBarWidth - 4, 24, 6, kIron);
    return img;
}

Image window() {
    // 600 by 300 with a 20 px surround round a 560 by 260 night pane; star i sits at (60 + 43i, 40
    // + 37i mod 90), so i = 3 gives (189, 61).
    Image img(600, kBarHeight + 40);
    fillRoundedRect(img, 0, 0, 600, float(img.height()), 14, argb(255, 92, 84, 80));
    fillRoundedRect(img, 20, 20, 560, float(kBarHeight), 8, argb(255, 16, 28, 56));
    for (int i = 0; i < 12; ++i) fillCircle(img, 60.0f + 43 * i, 40.0f + (i * 37) % 90, 2, argb(255, 250, 250, 230));
    return img;
}

// The window thrown open: the night sea and the lighthouse beam beyond the empty frame.
Image openWindow() {
    // Same outer size as window, so the "door" placed at the frame's corner covers the closed
    // window exactly; the beam is a translucent triangle from the lamp at (300, 120).
    Image img(600, kBarHeight + 40);
    fillRoundedRect(img, 0, 0, 600, float(img.height()), 14, argb(255, 92, 84, 80));
    fillRoundedRect(img, 20, 20, 560, float(kBarHeight), 8, argb(255, 24, 44, 84));
    fillRoundedRect(img, 20, 200, 560, 80, 8, argb(255, 20, 60, 90));
    fillPolygon(img, {{300, 120}, {580, 60}, {580, 180}}, argb(140, 255, 240, 170));
    fillCircle(img, 300, 120, 14, kGlow);
    return img;
}

// On a 90 px square, c = 45: the rim has radius 44, and the face has radius 39, raised 2 px; the
// lit face serves as the knob's pressed picture.
Image knob(Demo& demo, int n, bool lit) {
    Image img(kGrilleKnobSize, kGrilleKnobSize);
    const float c = kGrilleKnobSize / 2.0f;
    fillCircle(img, c, c, c - 1, kBrassDark);
    fillCircle(img, c, c - 2, c - 6, lit ? kGlow : kBrass);
    letter(demo, img, number(n), argb(255, 40, 28, 12));
    return img;
}

ArtFolder grilleBoard(Demo& demo, int height) {
    ArtFolder f(1024, height);
    addBackdrop(f, height, argb(255, 46, 40, 44), argb(255, 18, 16, 20));
    // At x 212 the 600-wide window spans 212 to 812, centred on 512; at top - 20 its 20 px
    // surround puts the pane exactly at top, where the 260-high bars stand.
    const RingPoint frame = {212, top(height) - 20};
    addPicture(f, "frame", frame, window());
    for (int k = 1; k <= kGrilleBars; ++k) {
        // Each bar's close picture follows its open one at the same point, so where both show, the
        // closed bar covers the swung one.
        addPicture(f, "open" + std::to_string(k), grilleBar(k, height), swungBar());
        addPicture(f, "close" + std::to_string(k), grilleBar(k, height), ironBar());
    }
    // Knob buttons are named "1" to "4", and each one's disabled picture is its lit face.
    for (int b = 1; b <= kGrilleKnobs; ++b) {
        addButton(f, std::to_string(b), grilleKnob(b, height), knob(demo, b, false), knob(demo, b, true));
    }
    // Drawn after the bars, so once shown it covers them.
    addPicture(f, "door", frame, openWindow());
    return f;
}

// ---- the harbour master's safe ----

Image safeBody(int height) {
    // The body is 520 wide at x 252, so it spans 252 to 772, centred like the window; it is 470
    // high on the wide art so that it fits the shorter screen.
    Image img(520, height == 768 ? 560 : 470);
    fillRoundedRect(img, 0, 0, float(img.width()), float(img.height()), 18, argb(255, 30, 34, 40));
    fillRoundedRect(img, 8, 8, float(img.width()) - 16, float(img.height()) - 16, 14, kSteel);
    return img;
}

Image safeDoorClosed() {
    Image img(300, 220);
    fillRoundedRect(img, 0, 0, 300, 220, 12, argb(255, 40, 44, 52));
    fillRoundedRect(img, 8, 8, 284, 204, 10, argb(255, 128, 136, 146));
    fillCircle(img, 150, 110, 46, argb(255, 60, 64, 72));
    fillCircle(img, 150, 110, 36, kBrass);
    // Three spokes run from the hub to y 70, at x 110, 150 and 190.
    for (int k = 0; k < 3; ++k) drawLine(img, {150, 110}, {150.0f + 40 * (k - 1), 70}, 6, kBrassDark);
    return img;
}

Image safeDoorOpen() {
    Image img(300, 220);
    fillRoundedRect(img, 0, 0, 300, 220, 12, argb(255, 40, 44, 52));
    // The open door keeps the closed door's 300 by 220 size, showing a dark inside with a shelf at
    // y 150.
    fillRoundedRect(img, 10, 10, 280, 200, 8, argb(255, 12, 12, 16));
    fillRoundedRect(img, 10, 150, 280, 12, 2, argb(255, 70, 56, 40));
    return img;
}

Image keyRing() {
    Image img(100, 70);
    // A ring cut as a circle of radius 20 minus one of radius 14, with two keys hanging from it at
    // y 24 and 46.
    fillShape(img, 0, 0, 100, 70, subtract(circle(24, 24, 20), circle(24, 24, 14)), kBrass);
    for (int k = 0; k < 2; ++k) {
        const float y = 24.0f + 22 * k;
        drawLine(img, {36, y}, {92, y}, 7, kBrass);
        fillRoundedRect(img, 76, y, 8, 14, 2, kBrass);
        fillRoundedRect(img, 88, y, 6, 10, 2, kBrass);
    }
    return img;
}

Image safeKeyPicture(Demo& demo, int n, bool in) {
    Image img(kSafeKeySize, kSafeKeySize);
    fillRoundedRect(img, 0, 0, kSafeKeySize, kSafeKeySize, 10, argb(255, 24, 26, 30));
    // The pressed key has a wider inset (8 against 4) and a darker brass face, so it looks pushed
    // in.
    const float inset = in ? 8 : 4;
    fillRoundedRect(img, inset, inset, kSafeKeySize - 2 * inset, kSafeKeySize - 2 * inset, 8,
                    in ? argb(255, 150, 120, 60) : argb(255, 214, 206, 188));
    letter(demo, img, number(n), argb(255, 30, 26, 22));
    return img;
}

// The glow the demonstration puts round a key.
Image keyGlow() {
    Image img(kSafeKeySize, kSafeKeySize);
    // A 6 px frame made by cutting an inset rounded rectangle out of the full one; it is
    // key-sized, so glow k placed at safeKey(k) rings key k exactly.
    fillShape(img, 0, 0, kSafeKeySize, kSafeKeySize,
              subtract(roundedRect(0, 0, kSafeKeySize, kSafeKeySize, 10), roundedRect(6, 6, kSafeKeySize - 12, kSafeKeySize - 12, 6)),
              kGlow);
    return img;
}

// The keeper's lamp: the room falls dark round the safe while the player works at it.
Image lamplight(int height) {
    Image img(1024, height);
    // The whole screen is dimmed with alpha 150 except for an ellipse round the centre with radii
    // 330 and 0.46 * height (353.28 at 768).
    fillShape(img, 0, 0, 1024, height,
              subtract(roundedRect(0, 0, 1024, float(height), 0), ellipse(512, height / 2.0f, 330, height * 0.46f)),
              argb(150, 6, 6, 12));
    return img;
}

// Layers go back, body, the ten keys, both door states, the key ring, the ten glows and, last, the
// lamplight canvas over everything.
ArtFolder safeBoard(Demo& demo, int height) {
    ArtFolder f(1024, height);
    addBackdrop(f, height, argb(255, 52, 42, 34), argb(255, 20, 16, 14));
    addPicture(f, "body", {252, top(height) - 50}, safeBody(height));
    for (int k = 1; k <= kSafeKeys; ++k) {
        addButton(f, std::to_string(k), safeKey(k, height), safeKeyPicture(demo, k, false), safeKeyPicture(demo, k, true));
    }
    addPicture(f, "krata_closed", safeDoor(height), safeDoorClosed());
    addPicture(f, "krata_opened", safeDoor(height), safeDoorOpen());
    // The key ring is a button with only a normal picture, placed where the door covers it.
    f.beginGroup("<button name=keys>");
    f.addLayer("keys.png", "<normal>", safeKeyRing(height).x, safeKeyRing(height).y, keyRing());
    f.endGroup();
    for (int k = 1; k <= kSafeKeys; ++k) addPicture(f, "demo" + std::to_string(k), safeKey(k, height), keyGlow());
    f.beginGroup("<canvas name=lamplight>");
    f.addLayer("lamplight.png", "<canvas>", 0, 0, lamplight(height));
    f.endGroup();
    return f;
}

// ---- sounds ----

Pcm clunk(float frequency) {
    Pcm pcm = silence(0.25f);
    addTone(pcm, 0, 0.2f, frequency, 0.6f, Envelope{0.001f, 0.05f, 0.04f}, Wave::Triangle);
    addTone(pcm, 0, 0.08f, frequency * 3, 0.2f, Envelope{0.001f, 0.02f, 0.02f}, Wave::Square);
    return pcm;
}

Pcm chime(float frequency) {
    Pcm pcm = silence(0.6f);
    addBell(pcm, 0, 0.55f, frequency, 0.5f);
    return pcm;
}

Pcm fanfare() {
    Pcm pcm = silence(1.2f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) addBell(pcm, 0.12f * float(i), 0.8f, notes[i], 0.45f);
    normalise(pcm, 0.8f);
    return pcm;
}

// A wrong key: three notes falling.
Pcm buzz() {
    Pcm pcm = silence(0.45f);
    for (int i = 0; i < 3; ++i) {
        addTone(pcm, 0.12f * float(i), 0.12f, 320.0f - 70 * float(i), 0.45f, Envelope{0.002f, 0.03f, 0.02f}, Wave::Square);
    }
    return pcm;
}

} // namespace

// Bars stand 90 px apart from x 262: bar 1 at 262 and bar 6 at 712, whose right edge (752) stays
// inside the pane (232 to 792).
RingPoint grilleBar(int bar, int height) { return {262 + 90 * (bar - 1), top(height)}; }
RingPoint grilleKnob(int knob, int height) {
    // Knobs are 120 px apart from x 287, so the four 90-wide knobs span 287 to 737; their y is 460
    // on the 768 art (110 + 260 + 90) and 370 on the 576 art.
    return {287 + 120 * (knob - 1), top(height) + kBarHeight + (height == 768 ? 90 : 50)};
}
RingPoint safeDoor(int height) { return {362, top(height) - 20}; }
RingPoint safeKeyRing(int height) { return {462, top(height) + 60}; }
RingPoint safeKey(int key, int height) {
    // Two rows of five at an 86 px pitch: key 7 is in column 1, row 1, at (388, top + 326).
    const int column = (key - 1) % 5, row = (key - 1) / 5;
    return {302 + 86 * column, top(height) + 240 + 86 * row};
}

void writeSwitchBoards(Demo& demo) {
    // Each board is written twice: the 768-high art under its own folder name, and the 576-high
    // art under the name with "_169".
    demo.check(grilleBoard(demo, 768).write(demo.data("MG_R1_sztaby")));
    demo.check(grilleBoard(demo, 576).write(demo.data("MG_R1_sztaby_169")));
    demo.check(safeBoard(demo, 768).write(demo.data("MG_R4_sejf")));
    demo.check(safeBoard(demo, 576).write(demo.data("MG_R4_sejf_169")));
    // Sound serials count up from 0x5A70, one per file in the order written.
    int serial = 0x5A70;
    auto ogg = [&](const char* tag, const Pcm& pcm) {
        demo.check(writeOggVorbis(demo.data(std::string("Sounds/") + tag + ".ogg"), pcm, 0.3f, serial++));
    };
    ogg("MGfinal", fanfare());
    ogg("MGdemo", chime(880));
    ogg("MGwrong", buzz());
    ogg("sejf_but", clunk(300));
}

std::string switchBoardLanguageText() {
    // Each block is keyed by a board's folder name in lower case and closed by a matching [/name];
    // its title line ends in '^'.
    return R"([mg_r1_sztaby]
<title>The Cellar Grille^
[/mg_r1_sztaby]

[mg_r4_sejf]
<title>The Harbour Master's Safe^
[/mg_r4_sejf]

)";
}
