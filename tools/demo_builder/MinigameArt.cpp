// The minigames' boards: the colour-code boards, the four rings, the torn chart and draughts, plus the
// interface all minigames share. Every board keeps clear of the interface's corners (hint bottom left,
// menu bottom right).
#include "Demo.h"
#include "InterfaceArt.h"
#include "MinigameArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/Synth.h"

using namespace qfcontent;

namespace {

// The same colour as kInterfaceRim, so the boards' rims match the shared interface.
constexpr Argb kRim = argb(255, 236, 214, 160);
// Alpha 235 leaves the board panels slightly translucent.
constexpr Argb kPanel = argb(235, 22, 30, 44);

// Drawn like paintPanel but with kPanel as its face: a 3-pixel rim whose inner corner radius (13)
// is 3 less than the outer (16), so the border keeps its width around the corners.
Image panel(int w, int h) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 16, kRim);
    fillRoundedRect(img, 3.5f, 3.5f, float(w) - 7, float(h) - 7, 13, kPanel);
    return img;
}

// Drawn like paintPlate with no caption; for the 10-high hint bar the corners come to 3.5 and 1.5.
Image plate(int w, int h, Argb face) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, float(h) * 0.35f, kRim);
    fillRoundedRect(img, 2.5f, 2.5f, float(w) - 5, float(h) - 5, float(h) * 0.35f - 2, face);
    return img;
}

// A board's title, lettered in the bold face and centred over the screen in a picture as wide as its
// lettering needs (at least the board's own width), so no title is cut at its edges.
void addTitle(Demo& demo, ArtFolder& f, const std::string& keys, int y, std::u16string_view text) {
    constexpr int kMinWidth = 440, kMargin = 16, kHeight = 64;
    // The picture is at least 440 wide, or else the lettering plus a 16-pixel margin on each side:
    // lettering 500 wide gives a 532-wide picture.
    const int w = std::max(kMinWidth, measureText(demo.bold, text) + 2 * kMargin);
    Image img(w, kHeight);
    // Centred in the picture both ways; integer division drops an odd half pixel.
    drawText(img, demo.bold, (w - measureText(demo.bold, text)) / 2, (kHeight - demo.bold.lineHeight()) / 2, text, kRim);
    // Starting half the width to the left of 512 centres the title on the 1024-wide screen: a
    // 532-wide title starts at x 246.
    f.addLayer("title.png", keys, 512 - w / 2, y, img);
}

// The board's backdrop: a vertical gradient over the whole screen, drawn first.
void addBackdrop(ArtFolder& f, int height, const std::string& keys, Argb top, Argb bottom) {
    // Always the full 1024 width; only the height follows the layout.
    Image back(1024, height);
    fillVerticalGradient(back, 0, height, top, bottom);
    f.addLayer("back.png", keys, 0, 0, back);
}

// A faceted gem: a disc with a lighter upper facet and a highlight.
Image gem(int size, Argb colour, Argb light) {
    Image img(size, size);
    // c is both the centre and the outer radius: a 52-pixel gem has c 26.
    const float c = float(size) / 2;
    // A dark disc 2 pixels wider than the colour disc drawn next, which gives the gem its outline.
    fillCircle(img, c, c, c - 1, argb(255, 20, 16, 12));
    fillCircle(img, c, c, c - 3, colour);
    // The facet is a kite across the upper half: for c 26 its corners are (10.4, 23.4), (26, 7.8),
    // (41.6, 23.4) and (26, 31.2).
    fillPolygon(img, {{c - c * 0.6f, c - c * 0.1f}, {c, c - c * 0.7f}, {c + c * 0.6f, c - c * 0.1f}, {c, c + c * 0.2f}},
                light);
    // The highlight sits up and to the left of the centre, at (18.2, 16.9) with radius 3.9 when c
    // is 26.
    fillCircle(img, c - c * 0.3f, c - c * 0.35f, c * 0.15f, argb(230, 255, 255, 255));
    return img;
}

// A sparkle for the shared effect: a four-pointed glint.
Image glint() {
    Image img(16, 16);
    // A faint halo behind the star.
    fillCircle(img, 8, 8, 6, argb(90, 255, 236, 160));
    // The eight points alternate between tips on the picture's edges and inner points 1.5 off the
    // centre lines, which gives four thin rays.
    fillPolygon(img, {{8, 0}, {9.5f, 6.5f}, {16, 8}, {9.5f, 9.5f}, {8, 16}, {6.5f, 9.5f}, {0, 8}, {6.5f, 6.5f}},
                argb(255, 255, 248, 200));
    return img;
}

// The interface over every minigame: no to-find list and no inventory, only the hint, the menu, the
// leave popup, the dialog box for outcome messages, the help box and the "fx_minigame" effect.
ArtFolder minigameInterface(Demo& demo, int height) {
    ArtFolder f(1024, height);
    const Argb button = kInterfaceButton;
    // bottom is 708 on the 768-high layout and 516 on the 576-high one. middle puts the 260-high
    // popup's centre at half the height: 254 + 130 = 384.
    const int bottom = height - 60, middle = height / 2 - 130;
    // The 10-high bar ends 4 pixels above the hint button.
    f.addLayer("hint_bar.png", "<bar=right hint>", 16, bottom - 14, plate(160, 10, argb(255, 255, 214, 96)));
    f.addLayer("hint_button.png", "<static>", 16, bottom, plate(160, 44, button));
    // The text area covers the button's rectangle exactly, so the language text lies over the
    // plate.
    f.addLayer("hint_text.png", "<textarea=hint>", 16, bottom, Image(160, 44));
    // The interface draws the hint button's text from the language file but never the menu button's:
    // its caption is painted into the plate, as on the scenes' interface.
    f.addLayer("menu_button.png", "<static>", 848, bottom, paintPlate(demo, 160, 44, button, u"Menu"));
    // The menu corner mirrors the hint's: 848 + 160 leaves the same 16-pixel margin on the right.
    f.addLayer("menu_text.png", "<textarea=menu>", 848, bottom, Image(160, 44));

    addLeavePopup(demo, f, middle);

    // The 600-wide panel at x 212 is centred on 1024. Its close button at (712, 92) ends at 796
    // and 132, inside the panel's edges at 812 and 146.
    f.addLayer("dialog.png", "<static dialog=fade>", 212, 16, panel(600, 130));
    f.addLayer("dialog_text.png", "<textarea=dialog dialog>", 236, 28, Image(460, 100));
    f.addLayer("dialog_close.png", "<button=close hide=dialog dialog>", 712, 92, paintPlate(demo, 84, 40, button, u"OK"));

    // The help box takes the same rectangle as the dialog box and has its own close button.
    f.addLayer("help.png", "<static help=fade>", 212, 16, panel(600, 130));
    f.addLayer("help_text.png", "<textarea=helptext help>", 236, 28, Image(460, 100));
    f.addLayer("help_close.png", "<button=close hide=help help>", 712, 92, paintPlate(demo, 84, 40, button, u"Close"));
    // The help pages of the boards that have their own; each stays out of the other boards' interface.
    f.addLayer("help_grille.png", "<pages=1 lang=grille help minigame=grille>", 212, 16, Image(1, 1));
    f.addLayer("help_safe.png", "<pages=1 lang=safe help minigame=safe>", 212, 16, Image(1, 1));
    // The camera desk's help set reads its own page, the one that tells the keypad code.
    f.addLayer("help_monitor.png", "<lang=monitor help minigame=monitor>", 212, 16, Image(1, 1));
    // The balance's page tells the figures' weights; the sneaking boards' pages how to cross unseen.
    f.addLayer("help_scale.png", "<lang=scale help minigame=scale>", 212, 16, Image(1, 1));
    f.addLayer("help_guard.png", "<lang=guard help minigame=guard>", 212, 16, Image(1, 1));
    f.addLayer("help_stones.png", "<lang=stones help minigame=stones>", 212, 16, Image(1, 1));

    // The spark template lives 600 ms and fades out over the same 600 ms, so each spark vanishes
    // just as its life ends. Its vertical speed is drawn between -80 and -20.
    f.beginGroup("<xi=mg_spark type=particle lifetime=600ms>");
    f.addLayer("spark.png", "<image>", 0, 0, glint());
    f.addLayer("spark_rise.png", "<vy=rand,-80,-20>", 0, 0, Image(1, 1));
    f.addLayer("spark_fade.png", "<alpha anim=fadeout,600ms>", 0, 0, Image(1, 1));
    f.endGroup();
    f.addLayer("after_spark.png", "", 0, 0, Image(1, 1), false);
    // The effect runs 700 ms, 100 more than a spark's life. It emits mg_spark by the name in the
    // template group's xi key, so the two names must stay equal.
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

// The colour-code board for `rows` rows of `length` holes and a pool of `colours` gems.
struct CodeShape {
    int rows, length, colours;
    std::u16string_view title;
};

// Lays out the board for either height: the backdrop, board panel and title, then each try's holes
// and answer marks, then the gem pool. Positions come from codeHoleX, codeRowY, codePoolX and
// codePoolY, defined at the end of this file.
ArtFolder codeBoard(Demo& demo, int height, const CodeShape& shape) {
    ArtFolder f(1024, height);
    // The board panel starts at y 90 on the 768-high layout and at 70 on the 576-high one, where
    // its 470 height ends at 540.
    const int top = height == 768 ? 90 : 70;
    addBackdrop(f, height, "<back>", argb(255, 58, 40, 28), argb(255, 24, 16, 12));
    f.addLayer("board.png", "<board>", 292, top, panel(440, 470));
    // The 64-high title ends 2 pixels above the board: at y 24 on 768 and 4 on 576.
    addTitle(demo, f, "<title>", top - 66, shape.title);
    for (int row = 1; row <= shape.rows; ++row) {
        const int y = codeRowY(row, height);
        for (int p = 1; p <= shape.length; ++p) {
            Image hole(60, 60);
            fillCircle(hole, 30, 30, 29, kRim);
            fillCircle(hole, 30, 30, 26, argb(255, 14, 12, 10));
            const std::string at = std::to_string(row) + "_" + std::to_string(p);
            // Keys count from 1: field is the hole within the try and try is the row. Hole 2 of
            // row 1 becomes hole_1_2.png with <field=2 try=1>.
            f.addLayer("hole_" + at + ".png", "<field=" + std::to_string(p) + " try=" + std::to_string(row) + ">",
                       codeHoleX(p), y, hole);
        }
        // Each hole gets three marks at one spot, neutral, semicorrect and correct, told apart
        // only by their keys. The 24-high marks sit 18 below the row's top, centred on the 60-high
        // holes (18 + 12 = 30).
        for (int v = 1; v <= shape.length; ++v) {
            const std::string at = std::to_string(row) + "_" + std::to_string(v);
            const std::string keys = "check=" + std::to_string(v) + " try=" + std::to_string(row);
            // Marks start at x 620 and step 34: for two holes they sit at x 620 and 654.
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
    // Gem i (counting from 0) becomes item i + 1 and needs entries in kGemColours and kGemLights,
    // so colours may be at most five. At x 322 + 80i the fifth gem spans 642 to 694, inside the
    // board's 292 to 732.
    for (int i = 0; i < shape.colours; ++i) {
        f.addLayer("gem_" + std::to_string(i + 1) + ".png", "<item=" + std::to_string(i + 1) + ">", codePoolX(i),
                   codePoolY(height), gem(52, kGemColours[i], kGemLights[i]));
    }
    return f;
}

// The harbour lock of the story; and the lamp room's chest, whose lock of two gems in two holes
// always opens by the second try: the other order of the same two gems.
constexpr CodeShape kHarbourLock{kCodeRows, kCodeRowLength, kCodeColours, u"The Harbour Lock"};
constexpr CodeShape kChestLock{2, 2, 2, u"The Keeper's Chest"};

// ---- the four rings ----

constexpr Argb kSymbolColours[] = {argb(255, 240, 190, 40), argb(255, 200, 210, 240), argb(255, 80, 200, 230),
                                   argb(255, 230, 90, 60)};

// The element pictures: a sun, a moon, a wave and a flame, each on a disc of its ring's colour.
Image symbol(int which) {
    Image img(44, 44);
    fillCircle(img, 22, 22, 21, argb(255, 20, 18, 16));
    fillCircle(img, 22, 22, 19, kSymbolColours[which]);
    const Argb ink = argb(255, 30, 26, 22);
    // kSymbolColours is indexed before the switch, so which must be 0 to 3; only 3 reaches the
    // flame branch.
    switch (which) {
    case 0:
        fillCircle(img, 22, 22, 8, ink);
        for (int k = 0; k < 8; ++k) {
            // Eight rays at 45-degree steps, each running from radius 10 to 15 around the sun's
            // radius-8 disc.
            const float a = float(k) * 3.14159f / 4;
            drawLine(img, {22 + 10 * std::cos(a), 22 + 10 * std::sin(a)}, {22 + 15 * std::cos(a), 22 + 15 * std::sin(a)},
                     2.5f, ink);
        }
        break;
    case 1:
        // Subtracting a circle shifted up and to the right leaves a crescent.
        fillShape(img, 0, 0, 44, 44, subtract(circle(22, 22, 13), circle(28, 18, 11)), ink);
        break;
    case 2:
        // Three strokes at y 14, 22 and 30.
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
    // The rim band runs from radius c - 1 to c - 30. The brown band drawn over it, from c - 4 to c
    // - 27, leaves 3-pixel rim edges on both sides.
    fillShape(img, 0, 0, kRingSize, kRingSize, subtract(circle(c, c, c - 1), circle(c, c, c - 30)), kRim);
    fillShape(img, 0, 0, kRingSize, kRingSize, subtract(circle(c, c, c - 4), circle(c, c, c - 27)),
              argb(255, 96, 84, 70));
    // A translucent dark disc fills the ring's hole.
    fillCircle(img, c, c, c - 30, argb(120, 10, 10, 10));
    return img;
}

ArtFolder ringsBoard(Demo& demo, int height) {
    ArtFolder f(1024, height);
    addBackdrop(f, height, "<back>", argb(255, 20, 34, 52), argb(255, 8, 12, 20));
    // The title goes 76 pixels above the top of ring 0; on a layout too short for that it is held
    // at y 0.
    const int titleY = ringCentre(0, height).y - kRingSize / 2 - 76;
    addTitle(demo, f, "<title>", titleY < 0 ? 0 : titleY, u"The Four Lamps");
    for (int r = 0; r < 4; ++r) {
        const RingPoint c = ringCentre(r, height);
        f.addLayer("ring_" + std::to_string(r + 1) + ".png", "<circle=" + std::to_string(r + 1) + ">",
                   c.x - kRingSize / 2, c.y - kRingSize / 2, ringPicture());
    }
    for (int w = 0; w < 4; ++w) {
        // Way w sits midway between ring w and the next ring clockwise.
        const RingPoint c = wayCentre(w, height);
        Image way(36, 36);
        fillCircle(way, 18, 18, 17, kRim);
        fillCircle(way, 18, 18, 13, argb(255, 40, 98, 128));
        f.addLayer("way_" + std::to_string(w + 1) + ".png", "<way=" + std::to_string(w + 1) + ">", c.x - 18, c.y - 18,
                   way);
    }
    // Only ring 0 gets element pictures, one at each of its four cell positions.
    for (int p = 0; p < 4; ++p) {
        const RingPoint c = cellCentre(0, p, height);
        f.addLayer("elem_" + std::to_string(p + 1) + ".png", "<elem=" + std::to_string(p + 1) + ">", c.x - 22, c.y - 22,
                   symbol(p));
    }
    return f;
}

// ---- the jigsaw: the harbour chart ----

// The whole chart: sea, the coast, the lighthouse and a compass rose, on old paper.
Image chart() {
    // The picture is exactly columns × rows pieces, so every crop below is a whole piece.
    Image img(kChartColumns * kChartPiece, kChartRows * kChartPiece);
    const float w = float(img.width()), h = float(img.height());
    // Paper with an 8-pixel border, then the sea inset on it.
    fillRoundedRect(img, 0, 0, w, h, 6, argb(255, 214, 192, 140));
    fillRoundedRect(img, 8, 8, w - 16, h - 16, 4, argb(255, 70, 130, 170));
    // The land runs from the top-left corner down the left edge.
    fillPolygon(img, {{8, 8}, {w * 0.45f, 8}, {w * 0.35f, h * 0.4f}, {w * 0.15f, h * 0.6f}, {8, h - 8}},
                argb(255, 150, 170, 90));
    // The lighthouse stands 22% across: a white tower with a red band and a yellow light above it.
    fillRoundedRect(img, w * 0.22f, h * 0.18f, 16, 60, 4, argb(255, 240, 240, 230));
    fillRoundedRect(img, w * 0.22f, h * 0.18f + 14, 16, 10, 2, argb(255, 200, 40, 40));
    fillCircle(img, w * 0.22f + 8, h * 0.18f - 4, 9, argb(255, 255, 220, 90));
    // The compass rose at (72%, 60%) of the chart: two crossing diamonds and a red pivot.
    const float cx = w * 0.72f, cy = h * 0.6f;
    fillPolygon(img, {{cx, cy - 50}, {cx + 10, cy}, {cx, cy + 50}, {cx - 10, cy}}, argb(255, 236, 214, 160));
    fillPolygon(img, {{cx - 50, cy}, {cx, cy - 10}, {cx + 50, cy}, {cx, cy + 10}}, argb(255, 236, 214, 160));
    fillCircle(img, cx, cy, 6, argb(255, 150, 40, 30));
    // Five light dots in a row across the upper sea.
    for (int k = 0; k < 5; ++k) fillCircle(img, w * (0.5f + 0.08f * float(k)), h * 0.2f, 3, argb(255, 240, 250, 255));
    return img;
}

ArtFolder chartBoard(Demo& demo, int height) {
    ArtFolder f(1024, height);
    addBackdrop(f, height, "<back>", argb(255, 50, 36, 26), argb(255, 20, 14, 10));
    const RingPoint origin = chartOrigin(height);
    // Above the frame, whose rim would otherwise run through the lettering.
    addTitle(demo, f, "<title>", origin.y - 78, u"The Torn Chart");
    // The frame reaches 12 pixels beyond the chart on every side.
    f.addLayer("frame.png", "<frame>", origin.x - 12, origin.y - 12,
               panel(kChartColumns * kChartPiece + 24, kChartRows * kChartPiece + 24));
    // Names the snap sound, which writeMinigames writes as Sounds/mg_snap.ogg.
    f.addLayer("settings.png", "<sound_part=mg_snap>", 0, 0, Image(1, 1));
    const Image whole = chart();
    for (int row = 0; row < kChartRows; ++row) {
        for (int column = 0; column < kChartColumns; ++column) {
            // Each piece is added at its solved place, cropped from the same offset of the whole
            // chart.
            f.addLayer("piece_" + std::to_string(row) + "_" + std::to_string(column) + ".png", "<part>",
                       origin.x + column * kChartPiece, origin.y + row * kChartPiece, whole.crop(column * kChartPiece, row * kChartPiece, kChartPiece, kChartPiece));
        }
    }
    const int placesY = origin.y + kChartRows * kChartPiece + 40;
    // There is one start place more than there are pieces. Places step 90 apart from x 200 and
    // zigzag: place 0 at (200, placesY), place 1 at (290, placesY + 20). Each is a blank picture
    // the size of a piece.
    for (int p = 0; p < kChartColumns * kChartRows + 1; ++p) {
        f.addLayer("start_" + std::to_string(p) + ".png", "<start>", 200 + 90 * p, placesY + (p % 2) * 20,
                   Image(kChartPiece, kChartPiece));
    }
    return f;
}

// ---- draughts, and the same game with potions ----

Image flask(Argb liquid) {
    Image img(48, 48);
    fillRoundedRect(img, 19, 2, 10, 14, 3, argb(255, 200, 200, 210));
    fillCircle(img, 24, 30, 16, argb(255, 210, 220, 230));
    fillCircle(img, 24, 31, 13, liquid);
    fillCircle(img, 19, 26, 3, argb(200, 255, 255, 255));
    return img;
}

struct Square {
    int x, y;
};

// A starting position the player wins in three moves whatever the opponent does: its one piece stands
// on the edge with a single step open, a step of the player's invites that step, and the piece that
// made the invitation then jumps it.
struct DraughtsStart {
    Square player[3];
    Square enemy;
};
// (1,4) to (2,3); the opponent (0,1) to (1,2); (2,3) jumps it to (0,1).
constexpr DraughtsStart kDraughtsStart{{{1, 4}, {3, 4}, {5, 4}}, {0, 1}};
// (2,3) to (3,2); the opponent (5,0) to (4,1); (3,2) jumps it to (5,0).
constexpr DraughtsStart kPotionsStart{{{2, 3}, {0, 5}, {4, 5}}, {5, 0}};

// Laid out only for the 768-high screen. potions swaps the starting position, colours, title and
// pieces; the layout and keys stay the same.
ArtFolder draughtsBoard(Demo& demo, bool potions) {
    const DraughtsStart& start = potions ? kPotionsStart : kDraughtsStart;
    ArtFolder f(1024, 768);
    addBackdrop(f, 768, "<background>", potions ? argb(255, 34, 24, 44) : argb(255, 30, 40, 30), argb(255, 10, 10, 12));
    // The title carries the same <background> key as the backdrop.
    addTitle(demo, f, "<background>", 90, potions ? u"The Potion Shelf" : u"Harbour Draughts");
    // The board picture is the squares plus a 12-pixel rim on each side. The layer's -12 offset
    // below then puts square (0, 0) exactly at draughtsSquare(0, 0).
    Image board(kDraughtsSize * kDraughtsSquare + 24, kDraughtsSize * kDraughtsSquare + 24);
    fillRoundedRect(board, 0, 0, float(board.width()), float(board.height()), 10, kRim);
    for (int y = 0; y < kDraughtsSize; ++y) {
        for (int x = 0; x < kDraughtsSize; ++x) {
            // Dark squares are those where x + y is odd; they are the only squares that get pieces
            // below.
            const bool dark = (x + y) % 2 == 1;
            const Argb colour = dark ? argb(255, 70, 52, 36) : argb(255, 200, 176, 130);
            fillRoundedRect(board, 12.0f + x * kDraughtsSquare, 12.0f + y * kDraughtsSquare, kDraughtsSquare,
                            kDraughtsSquare, 0, colour);
        }
    }
    const RingPoint origin = draughtsSquare(0, 0);
    f.addLayer("board.png", "<board x=" + std::to_string(kDraughtsSize) + " y=" + std::to_string(kDraughtsSize) + ">",
               origin.x - 12, origin.y - 12, board);
    Image keeper(110, 140), rival(110, 140);
    fillRoundedRect(keeper, 0, 0, 110, 140, 14, kRim);
    fillCircle(keeper, 55, 50, 30, argb(255, 230, 190, 150));
    fillRoundedRect(keeper, 20, 85, 70, 50, 16, argb(255, 40, 70, 130));
    fillRoundedRect(rival, 0, 0, 110, 140, 14, kRim);
    fillCircle(rival, 55, 50, 30, argb(255, 200, 160, 120));
    fillRoundedRect(rival, 20, 85, 70, 50, 16, argb(255, 130, 40, 40));
    fillPolygon(rival, {{25, 30}, {55, 5}, {85, 30}}, argb(255, 30, 30, 30));
    // The keeper's avatar stands left of the board and the rival's on the right. The 130×160 seat
    // panel at (824, 290) reaches 10 pixels beyond the rival's 110×140 picture on every side.
    f.addLayer("keeper.png", "<player avatar>", 80, 300, keeper);
    f.addLayer("rival.png", "<enemy avatar>", 834, 300, rival);
    f.addLayer("rival_seat.png", "<opponent>", 824, 290, panel(130, 160));
    Image flash(kDraughtsSquare, kDraughtsSquare);
    // A bright disc 2 pixels inside the square, shared by both sides' smite layers.
    fillCircle(flash, kDraughtsSquare / 2.0f, kDraughtsSquare / 2.0f, kDraughtsSquare / 2.0f - 2, argb(200, 255, 240, 160));
    f.addLayer("player_flash.png", "<player smite>", 0, 0, flash);
    f.addLayer("player_spot.png", "<player smite_spot>", 0, 0, Image(1, 1));
    f.addLayer("enemy_flash.png", "<enemy smite>", 0, 0, flash);
    f.addLayer("enemy_spot.png", "<enemy smite_spot>", 0, 0, Image(1, 1));
    for (int y = 0; y < kDraughtsSize; ++y) {
        for (int x = 0; x < kDraughtsSize; ++x) {
            // Only dark squares (x + y odd) get a click area plus both a white and a black piece,
            // each 6 pixels in from the square's corner.
            if ((x + y) % 2 == 0) continue;
            const RingPoint at = draughtsSquare(x, y);
            const std::string square = "x=" + std::to_string(x) + " y=" + std::to_string(y);
            const std::string file = std::to_string(x) + "_" + std::to_string(y);
            f.addLayer("square_" + file + ".png", "<moves object smite " + square + ">", at.x, at.y, Image(kDraughtsSquare, kDraughtsSquare));
            Image mine = potions ? flask(argb(255, 90, 200, 120)) : gem(48, argb(255, 236, 230, 214), argb(255, 255, 255, 255));
            Image theirs = potions ? flask(argb(255, 200, 60, 160)) : gem(48, argb(255, 120, 30, 30), argb(255, 190, 80, 80));
            f.addLayer("white_" + file + ".png", "<moves object type=white " + square + ">", at.x + 6, at.y + 6, mine);
            f.addLayer("black_" + file + ".png", "<moves object type=black " + square + ">", at.x + 6, at.y + 6, theirs);
        }
    }
    // Starting squares are given only as keys on blank layers. Every square in both starts has an
    // odd x + y, so each lands on a square with piece layers: (1,4) sums to 5 and (5,0) to 5.
    for (const Square& s : start.player) {
        const std::string square = "x=" + std::to_string(s.x) + " y=" + std::to_string(s.y);
        f.addLayer("pset_" + std::to_string(s.x) + "_" + std::to_string(s.y) + ".png", "<player set " + square + ">", 0,
                   0, Image(1, 1));
    }
    const std::string enemy = "x=" + std::to_string(start.enemy.x) + " y=" + std::to_string(start.enemy.y);
    f.addLayer("eset.png", "<enemy set " + enemy + ">", 0, 0, Image(1, 1));
    // The smite and turn sounds name mg_smite.ogg and mg_turn.ogg, which writeMinigames writes.
    f.addLayer("sound_player.png", "<sounds player_smite=mg_smite>", 0, 0, Image(1, 1));
    f.addLayer("sound_enemy.png", "<sounds enemy_smite=mg_smite>", 0, 0, Image(1, 1));
    f.addLayer("sound_turn.png", "<sounds next_turn=mg_turn>", 0, 0, Image(1, 1));
    Image glass(40, 64);
    fillPolygon(glass, {{4, 2}, {36, 2}, {22, 32}, {36, 62}, {4, 62}, {18, 32}}, kRim);
    fillPolygon(glass, {{10, 44}, {30, 44}, {32, 58}, {8, 58}}, argb(255, 230, 200, 120));
    // The hourglass picture is the only layer of the fx_hourglass group.
    f.beginGroup("<xi=fx_hourglass>");
    f.addLayer("hourglass.png", "<image>", 880, 470, glass);
    f.endGroup();
    f.addLayer("after_hourglass.png", "", 0, 0, Image(1, 1), false);
    return f;
}

Pcm snapSound() {
    // The silent buffer is longer than the tone (0.2 s against 0.12 s), so the whole tone fits
    // inside it; the other sounds follow the same pattern.
    Pcm pcm = silence(0.2f);
    addTone(pcm, 0, 0.12f, 330, 0.6f, Envelope{0.001f, 0.03f, 0.03f}, Wave::Square);
    return pcm;
}

Pcm smiteSound() {
    Pcm pcm = silence(0.3f);
    addTone(pcm, 0, 0.25f, 180, 0.6f, Envelope{0.001f, 0.06f, 0.05f}, Wave::Triangle);
    return pcm;
}

Pcm turnSound() {
    Pcm pcm = silence(0.4f);
    addBell(pcm, 0, 0.35f, 660, 0.4f);
    return pcm;
}

Pcm gemSound() {
    Pcm pcm = silence(0.25f);
    addTone(pcm, 0, 0.2f, 520, 0.5f, Envelope{0.002f, 0.05f, 0.05f}, Wave::Triangle);
    // A second, quieter tone starts 0.03 s in at 780, 1.5 times the first tone's 520, and sounds
    // over the first.
    addTone(pcm, 0.03f, 0.15f, 780, 0.3f, Envelope{0.002f, 0.04f, 0.04f});
    return pcm;
}

} // namespace

// Rings stand on a 2×2 square in clockwise order: 0 top left, 1 top right, 2 bottom right, 3
// bottom left. The top row is at y 230 on the 768-high layout and 150 on the other.
RingPoint ringCentre(int ring, int height) {
    const int top = height == 768 ? 230 : 150;
    // The gap between neighbouring rings holds the way, so a click on it never lands on a ring.
    const int spacing = kRingSize + 40;
    // Rings 1 and 2 go half a spacing right of 512, rings 0 and 3 half a spacing left; integer
    // division rounds an odd spacing's half down.
    const int dx = (ring == 1 || ring == 2) ? spacing / 2 : -spacing / 2;
    const int dy = (ring == 2 || ring == 3) ? spacing : 0;
    return {512 + dx, top + dy};
}

RingPoint wayCentre(int way, int height) {
    // Because the rings run clockwise, (way + 1) % 4 is always a side neighbour, never the
    // diagonal one: way 3 lies between ring 3 and ring 0.
    const RingPoint a = ringCentre(way, height), b = ringCentre((way + 1) % 4, height);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

RingPoint cellCentre(int ring, int position, int height) {
    // The offsets follow the rings' clockwise order: position 0 top left, 1 top right, 2 bottom
    // right, 3 bottom left. position must be 0 to 3.
    static constexpr int kOffset[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const RingPoint c = ringCentre(ring, height);
    return {c.x + kOffset[position][0] * kCellOffset, c.y + kOffset[position][1] * kCellOffset};
}

// The top-left corner of the chart's solved area: 120 down on the 768-high layout and 80 on the
// 576-high one.
RingPoint chartOrigin(int height) { return {332, height == 768 ? 120 : 80}; }
// The top-left corner of square (x, y); square (0, 0) is at (320, 180).
RingPoint draughtsSquare(int x, int y) { return {320 + kDraughtsSquare * x, 180 + kDraughtsSquare * y}; }

// Hole positions and rows count from 1, pool colours from 0: row 2 on the 576-high layout lies at
// y 174, and colour 4 at x 642.
int codeHoleX(int position) { return 372 + 84 * (position - 1); }
int codeRowY(int row, int height) { return (height == 768 ? 110 : 90) + 84 * (row - 1); }
int codePoolX(int colour) { return 322 + 80 * colour; }
int codePoolY(int height) { return height == 768 ? 470 : 450; }

// Each board is written twice, at 768 high and at 576 high with a _169 suffix; only the draughts
// boards exist at 768 alone. The four sounds follow, with gemSound saved as mastermind.ogg.
void writeMinigames(Demo& demo) {
    demo.check(minigameInterface(demo, 768).write(demo.data("MinigameInterface")));
    demo.check(minigameInterface(demo, 576).write(demo.data("MinigameInterface_169")));
    demo.check(codeBoard(demo, 768, kHarbourLock).write(demo.data("mg_code")));
    demo.check(codeBoard(demo, 576, kHarbourLock).write(demo.data("mg_code_169")));
    demo.check(codeBoard(demo, 768, kChestLock).write(demo.data("mg_chest")));
    demo.check(codeBoard(demo, 576, kChestLock).write(demo.data("mg_chest_169")));
    demo.check(ringsBoard(demo, 768).write(demo.data("mg_rings")));
    demo.check(ringsBoard(demo, 576).write(demo.data("mg_rings_169")));
    demo.check(chartBoard(demo, 768).write(demo.data("mg_chart")));
    demo.check(chartBoard(demo, 576).write(demo.data("mg_chart_169")));
    demo.check(draughtsBoard(demo, false).write(demo.data("mg_draughts")));
    demo.check(draughtsBoard(demo, true).write(demo.data("mg_potions")));
    demo.check(writeOggVorbis(demo.data("Sounds/mastermind.ogg"), gemSound()));
    demo.check(writeOggVorbis(demo.data("Sounds/mg_snap.ogg"), snapSound()));
    demo.check(writeOggVorbis(demo.data("Sounds/mg_smite.ogg"), smiteSound()));
    demo.check(writeOggVorbis(demo.data("Sounds/mg_turn.ogg"), turnSound()));
}

// Language sections for the minigame interface and boards; the titles repeat the lettering that
// addTitle paints. writeLanguageFile puts this text at the start of lang.txt.
std::string minigameLanguageText() {
    return R"([minigameinterface]
<hint>Hint^
<menu>Menu^
[/minigameinterface]

[mg_code]
<title>The Harbour Lock^
[/mg_code]

[mg_chest]
<title>The Keeper's Chest^
[/mg_chest]

[mg_rings]
<title>The Four Lamps^
[/mg_rings]

[mg_chart]
<title>The Torn Chart^
[/mg_chart]

[mg_draughts]
<win>The harbour master tips his cap. You won!^
<loose>All your pieces are gone. The harbour master wins.^
<both_stuck>Neither of you can move. A draw!^
<enemy_stuck>The harbour master cannot move. A draw!^
<player_stuck>You cannot move. A draw!^
[/mg_draughts]

[mg_potions]
<win>Every potion of the witch is spilled. You won!^
<loose>The witch has spilled all your potions.^
<both_stuck>No flask can move. A draw!^
<enemy_stuck>The witch's flasks are stuck. A draw!^
<player_stuck>Your flasks are stuck. A draw!^
[/mg_potions]

)";
}
