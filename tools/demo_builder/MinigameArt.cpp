// The minigames' boards: the colour-code board and the four rings, plus the interface all minigames
// share. Every board keeps clear of the interface's corners (hint bottom left, menu bottom right).
#include "Demo.h"
#include "MinigameArt.h"

#include <cmath>
#include <string>

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/Synth.h"

using namespace qfcontent;

namespace {

constexpr Argb kRim = argb(255, 236, 214, 160);
constexpr Argb kPanel = argb(235, 22, 30, 44);

Image panel(int w, int h) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 16, kRim);
    fillRoundedRect(img, 3.5f, 3.5f, float(w) - 7, float(h) - 7, 13, kPanel);
    return img;
}

Image plate(int w, int h, Argb face) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, float(h) * 0.35f, kRim);
    fillRoundedRect(img, 2.5f, 2.5f, float(w) - 5, float(h) - 5, float(h) * 0.35f - 2, face);
    return img;
}

Image title(Demo& demo, int w, int h, std::u16string_view text) {
    Image img(w, h);
    drawText(img, demo.bold, (w - measureText(demo.bold, text)) / 2, (h - demo.bold.lineHeight()) / 2, text, kRim);
    return img;
}

// A faceted gem: a disc with a lighter upper facet and a highlight.
Image gem(int size, Argb colour, Argb light) {
    Image img(size, size);
    const float c = float(size) / 2;
    fillCircle(img, c, c, c - 1, argb(255, 20, 16, 12));
    fillCircle(img, c, c, c - 3, colour);
    fillPolygon(img, {{c - c * 0.6f, c - c * 0.1f}, {c, c - c * 0.7f}, {c + c * 0.6f, c - c * 0.1f}, {c, c + c * 0.2f}},
                light);
    fillCircle(img, c - c * 0.3f, c - c * 0.35f, c * 0.15f, argb(230, 255, 255, 255));
    return img;
}

// A sparkle for the shared effect: a four-pointed glint.
Image glint() {
    Image img(16, 16);
    fillCircle(img, 8, 8, 6, argb(90, 255, 236, 160));
    fillPolygon(img, {{8, 0}, {9.5f, 6.5f}, {16, 8}, {9.5f, 9.5f}, {8, 16}, {6.5f, 9.5f}, {0, 8}, {6.5f, 6.5f}},
                argb(255, 255, 248, 200));
    return img;
}

// The interface over every minigame: no to-find list and no inventory, only the hint, the menu, the
// leave popup, the dialog box for outcome messages, the help box and the "fx_minigame" effect.
ArtFolder minigameInterface(Demo& demo, int height) {
    ArtFolder f(1024, height);
    const Argb button = argb(255, 40, 98, 128), pressed = argb(255, 24, 64, 88);
    const int bottom = height - 60, middle = height / 2 - 130;
    f.addLayer("hint_bar.png", "<bar=right hint>", 16, bottom - 14, plate(160, 10, argb(255, 255, 214, 96)));
    f.addLayer("hint_button.png", "<static>", 16, bottom, plate(160, 44, button));
    f.addLayer("hint_text.png", "<textarea=hint>", 16, bottom, Image(160, 44));
    f.addLayer("menu_button.png", "<static>", 848, bottom, plate(160, 44, button));
    f.addLayer("menu_text.png", "<textarea=menu>", 848, bottom, Image(160, 44));

    f.addLayer("popup.png", "<static popup=fade>", 262, middle, panel(500, 260));
    f.addLayer("popup_text.png", "<textarea=popup popup>", 292, middle + 26, Image(440, 120));
    f.addLayer("yes.png", "<confirm=yes popup>", 312, middle + 176, plate(180, 52, button));
    f.addLayer("yes_label.png", "<static popup>", 312, middle + 176, title(demo, 180, 52, u""));
    f.addLayer("yes_pressed.png", "<confirm=yes pressed popup>", 312, middle + 176, plate(180, 52, pressed));
    f.addLayer("no.png", "<confirm=no popup>", 532, middle + 176, plate(180, 52, button));
    f.addLayer("no_pressed.png", "<confirm=no pressed popup>", 532, middle + 176, plate(180, 52, pressed));

    f.addLayer("dialog.png", "<static dialog=fade>", 212, 16, panel(600, 130));
    f.addLayer("dialog_text.png", "<textarea=dialog dialog>", 236, 28, Image(460, 100));
    f.addLayer("dialog_close.png", "<button=close hide=dialog dialog>", 712, 92, plate(84, 40, button));

    f.addLayer("help.png", "<static help=fade>", 212, 16, panel(600, 130));
    f.addLayer("help_text.png", "<textarea=helptext help>", 236, 28, Image(460, 100));
    f.addLayer("help_close.png", "<button=close hide=help help>", 712, 92, plate(84, 40, button));

    f.beginGroup("<xi=mg_spark type=particle lifetime=600ms>");
    f.addLayer("spark.png", "<image>", 0, 0, glint());
    f.addLayer("spark_rise.png", "<vy=rand,-80,-20>", 0, 0, Image(1, 1));
    f.addLayer("spark_fade.png", "<alpha anim=fadeout,600ms>", 0, 0, Image(1, 1));
    f.endGroup();
    f.addLayer("after_spark.png", "", 0, 0, Image(1, 1), false);
    f.beginGroup("<xi=fx_minigame lifetime=700ms>");
    f.addLayer("fx_minigame.png", "<emiter emit=mg_spark speed=60 shape=o>", 0, 0, Image(1, 1));
    f.endGroup();
    f.addLayer("after_fx.png", "", 0, 0, Image(1, 1), false);
    return f;
}

// ---- the colour-code board ----

constexpr Argb kGemColours[] = {argb(255, 214, 48, 48), argb(255, 48, 170, 72), argb(255, 52, 92, 220),
                                argb(255, 236, 200, 40), argb(255, 160, 70, 200)};
constexpr Argb kGemLights[] = {argb(255, 255, 140, 140), argb(255, 140, 230, 150), argb(255, 150, 180, 255),
                               argb(255, 255, 240, 150), argb(255, 220, 160, 250)};

ArtFolder codeBoard(Demo& demo, int height) {
    ArtFolder f(1024, height);
    const int top = height == 768 ? 90 : 70;
    Image back(1024, height);
    fillVerticalGradient(back, 0, height, argb(255, 58, 40, 28), argb(255, 24, 16, 12));
    f.addLayer("back.png", "<back>", 0, 0, back);
    f.addLayer("board.png", "<board>", 292, top, panel(440, 470));
    f.addLayer("title.png", "<title>", 292, top - 66, title(demo, 440, 64, u"The Harbour Lock"));
    for (int row = 1; row <= kCodeRows; ++row) {
        const int y = codeRowY(row, height);
        for (int p = 1; p <= kCodeRowLength; ++p) {
            Image hole(60, 60);
            fillCircle(hole, 30, 30, 29, kRim);
            fillCircle(hole, 30, 30, 26, argb(255, 14, 12, 10));
            const std::string at = std::to_string(row) + "_" + std::to_string(p);
            f.addLayer("hole_" + at + ".png", "<field=" + std::to_string(p) + " try=" + std::to_string(row) + ">",
                       codeHoleX(p), y, hole);
        }
        for (int v = 1; v <= kCodeRowLength; ++v) {
            const std::string at = std::to_string(row) + "_" + std::to_string(v);
            const std::string keys = "check=" + std::to_string(v) + " try=" + std::to_string(row);
            const int x = 620 + 34 * (v - 1), y = codeRowY(row, height) + 18;
            Image neutral(24, 24), semi(24, 24), right(24, 24);
            fillCircle(neutral, 12, 12, 8, argb(255, 90, 84, 76));
            fillCircle(semi, 12, 12, 10, argb(255, 240, 240, 240));
            fillCircle(right, 12, 12, 10, argb(255, 230, 40, 40));
            fillCircle(right, 12, 12, 4, argb(255, 255, 200, 120));
            f.addLayer("mark_n_" + at + ".png", "<" + keys + ">", x, y, neutral);
            f.addLayer("mark_s_" + at + ".png", "<" + keys + " semicorrect>", x, y, semi);
            f.addLayer("mark_c_" + at + ".png", "<" + keys + " correct>", x, y, right);
        }
    }
    for (int i = 0; i < kCodeColours; ++i) {
        f.addLayer("gem_" + std::to_string(i + 1) + ".png", "<item=" + std::to_string(i + 1) + ">", codePoolX(i),
                   codePoolY(height), gem(52, kGemColours[i], kGemLights[i]));
    }
    return f;
}

// ---- the four rings ----

constexpr Argb kSymbolColours[] = {argb(255, 240, 190, 40), argb(255, 200, 210, 240), argb(255, 80, 200, 230),
                                   argb(255, 230, 90, 60)};

// The element pictures: a sun, a moon, a wave and a flame, each on a disc of its ring's colour.
Image symbol(int which) {
    Image img(44, 44);
    fillCircle(img, 22, 22, 21, argb(255, 20, 18, 16));
    fillCircle(img, 22, 22, 19, kSymbolColours[which]);
    const Argb ink = argb(255, 30, 26, 22);
    switch (which) {
    case 0:
        fillCircle(img, 22, 22, 8, ink);
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * 3.14159f / 4;
            drawLine(img, {22 + 10 * std::cos(a), 22 + 10 * std::sin(a)}, {22 + 15 * std::cos(a), 22 + 15 * std::sin(a)},
                     2.5f, ink);
        }
        break;
    case 1:
        fillShape(img, 0, 0, 44, 44, subtract(circle(22, 22, 13), circle(28, 18, 11)), ink);
        break;
    case 2:
        for (int k = 0; k < 3; ++k) drawLine(img, {8, 14.0f + 8 * k}, {36, 14.0f + 8 * k}, 3, ink);
        break;
    default:
        fillPolygon(img, {{22, 7}, {31, 26}, {22, 36}, {13, 26}}, ink);
        break;
    }
    return img;
}

Image ringPicture() {
    Image img(kRingSize, kRingSize);
    const float c = kRingSize / 2.0f;
    fillShape(img, 0, 0, kRingSize, kRingSize, subtract(circle(c, c, c - 1), circle(c, c, c - 30)), kRim);
    fillShape(img, 0, 0, kRingSize, kRingSize, subtract(circle(c, c, c - 4), circle(c, c, c - 27)),
              argb(255, 96, 84, 70));
    fillCircle(img, c, c, c - 30, argb(120, 10, 10, 10));
    return img;
}

ArtFolder ringsBoard(Demo& demo, int height) {
    ArtFolder f(1024, height);
    Image back(1024, height);
    fillVerticalGradient(back, 0, height, argb(255, 20, 34, 52), argb(255, 8, 12, 20));
    f.addLayer("back.png", "<back>", 0, 0, back);
    const int titleY = ringCentre(0, height).y - kRingSize / 2 - 76;
    f.addLayer("title.png", "<title>", 292, titleY < 0 ? 0 : titleY, title(demo, 440, 64, u"The Four Lamps"));
    for (int r = 0; r < 4; ++r) {
        const RingPoint c = ringCentre(r, height);
        f.addLayer("ring_" + std::to_string(r + 1) + ".png", "<circle=" + std::to_string(r + 1) + ">",
                   c.x - kRingSize / 2, c.y - kRingSize / 2, ringPicture());
    }
    for (int w = 0; w < 4; ++w) {
        const RingPoint c = wayCentre(w, height);
        Image way(36, 36);
        fillCircle(way, 18, 18, 17, kRim);
        fillCircle(way, 18, 18, 13, argb(255, 40, 98, 128));
        f.addLayer("way_" + std::to_string(w + 1) + ".png", "<way=" + std::to_string(w + 1) + ">", c.x - 18, c.y - 18,
                   way);
    }
    for (int p = 0; p < 4; ++p) {
        const RingPoint c = cellCentre(0, p, height);
        f.addLayer("elem_" + std::to_string(p + 1) + ".png", "<elem=" + std::to_string(p + 1) + ">", c.x - 22, c.y - 22,
                   symbol(p));
    }
    return f;
}

Pcm gemSound() {
    Pcm pcm = silence(0.25f);
    addTone(pcm, 0, 0.2f, 520, 0.5f, Envelope{0.002f, 0.05f, 0.05f}, Wave::Triangle);
    addTone(pcm, 0.03f, 0.15f, 780, 0.3f, Envelope{0.002f, 0.04f, 0.04f});
    return pcm;
}

} // namespace

RingPoint ringCentre(int ring, int height) {
    const int top = height == 768 ? 230 : 150;
    // The gap between neighbouring rings holds the way, so a click on it never lands on a ring.
    const int spacing = kRingSize + 40;
    const int dx = (ring == 1 || ring == 2) ? spacing / 2 : -spacing / 2;
    const int dy = (ring == 2 || ring == 3) ? spacing : 0;
    return {512 + dx, top + dy};
}

RingPoint wayCentre(int way, int height) {
    const RingPoint a = ringCentre(way, height), b = ringCentre((way + 1) % 4, height);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

RingPoint cellCentre(int ring, int position, int height) {
    static constexpr int kOffset[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const RingPoint c = ringCentre(ring, height);
    return {c.x + kOffset[position][0] * kCellOffset, c.y + kOffset[position][1] * kCellOffset};
}

int codeHoleX(int position) { return 372 + 84 * (position - 1); }
int codeRowY(int row, int height) { return (height == 768 ? 110 : 90) + 84 * (row - 1); }
int codePoolX(int colour) { return 322 + 80 * colour; }
int codePoolY(int height) { return height == 768 ? 470 : 450; }

void writeMinigames(Demo& demo) {
    demo.check(minigameInterface(demo, 768).write(demo.data("MinigameInterface")));
    demo.check(minigameInterface(demo, 576).write(demo.data("MinigameInterface_169")));
    demo.check(codeBoard(demo, 768).write(demo.data("mg_code")));
    demo.check(codeBoard(demo, 576).write(demo.data("mg_code_169")));
    demo.check(ringsBoard(demo, 768).write(demo.data("mg_rings")));
    demo.check(ringsBoard(demo, 576).write(demo.data("mg_rings_169")));
    demo.check(writeOggVorbis(demo.data("Sounds/mastermind.ogg"), gemSound()));
}

std::string minigameLanguageText() {
    return R"([minigameinterface]
<hint>Hint^
<menu>Menu^
[/minigameinterface]

[mg_code]
<title>The Harbour Lock^
[/mg_code]

[mg_rings]
<title>The Four Lamps^
[/mg_rings]

)";
}
