// The keeper's things, the demo's pick-the-right-one board: four screens (sword, coin, ring, key),
// each a row of look-alikes of which only the keeper's own, object 1, bears a small star. Object 1
// links to the next screen, so the screens move by the art's own links; the key screen is the last.
#include "Demo.h"
#include "InterfaceArt.h"
#include "Widgets.h"

#include <cmath>
#include <string>

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/Synth.h"

using namespace qfcontent;

namespace {

// Selects which drawing picture() makes for a screen.
enum class Thing { Sword, Coin, Ring, Key };

// screen is the art folder's name, object the prefix of its button names, count the number of
// look-alikes, and question the line lettered above the table.
struct RowScreen {
    const char* screen;
    const char* object;
    int count;
    Thing thing;
    const char16_t* question;
};
// In the order the right picks lead through them.
constexpr RowScreen kRows[] = {{"MG_R1_miecz", "miecz", 4, Thing::Sword, u"Which sword was the keeper's?"},
                               {"MG_R1_moneta", "moneta", 9, Thing::Coin, u"Which coin did he keep?"},
                               {"MG_R1_pierscien", "pierscien", 13, Thing::Ring, u"Which ring did he wear?"},
                               {"MG_R1_klucz", "klucz", 8, Thing::Key, u"Which key opens his chest?"}};

constexpr Argb kSteel = argb(255, 196, 204, 214), kGold = argb(255, 226, 180, 60), kDarkGold = argb(255, 150, 110, 30),
               kEngraving = argb(255, 60, 40, 20), kIron = argb(255, 120, 116, 110);
// Width of one slot in a row; an object is centred in its slot.
constexpr int kSlot = 120;

// The small engraving that tells the things apart: a star on the keeper's own (variant 0), other
// small shapes on the look-alikes.
void engrave(Image& img, float cx, float cy, float r, int variant, Argb colour) {
    // Variant 0 alone gets the star; every other variant cycles through shapes 1 to 8, so variant
    // 9 repeats variant 1's circle on the thirteen-ring screen.
    const int shape = variant == 0 ? 0 : (variant - 1) % 8 + 1;
    switch (shape) {
    case 0: {
        std::vector<Point> star;
        for (int i = 0; i < 10; ++i) {
            // Ten points starting straight up (-pi/2) and stepping pi/5, alternating the full
            // radius with 0.45 of it, make a five-pointed star.
            const float a = -1.5708f + float(i) * 0.6283f, radius = i % 2 == 0 ? r : r * 0.45f;
            star.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        fillPolygon(img, star, colour);
        break;
    }
    case 1: fillCircle(img, cx, cy, r * 0.7f, colour); break;
    case 2:
        drawLine(img, {cx - r, cy - r}, {cx + r, cy + r}, r * 0.35f, colour);
        drawLine(img, {cx - r, cy + r}, {cx + r, cy - r}, r * 0.35f, colour);
        break;
    case 3: fillPolygon(img, {{cx, cy - r}, {cx + r, cy + r * 0.8f}, {cx - r, cy + r * 0.8f}}, colour); break;
    case 4: fillRoundedRect(img, cx - r * 0.7f, cy - r * 0.7f, r * 1.4f, r * 1.4f, 1, colour); break;
    case 5: fillPolygon(img, {{cx, cy - r}, {cx + r * 0.7f, cy}, {cx, cy + r}, {cx - r * 0.7f, cy}}, colour); break;
    case 6:
        fillCircle(img, cx - r * 0.5f, cy, r * 0.35f, colour);
        fillCircle(img, cx + r * 0.5f, cy, r * 0.35f, colour);
        break;
    case 7: fillRoundedRect(img, cx - r, cy - r * 0.25f, r * 2, r * 0.5f, 1, colour); break;
    // Shape 8: a ring cut from circles of radius 0.8r and 0.45r.
    default: fillShape(img, 0, 0, img.width(), img.height(), subtract(circle(cx, cy, r * 0.8f), circle(cx, cy, r * 0.45f)), colour); break;
    }
}

Image sword(int variant) {
    Image img(100, 230);
    fillPolygon(img, {{44, 60}, {56, 60}, {56, 200}, {50, 226}, {44, 200}}, kSteel);
    drawLine(img, {50, 64}, {50, 206}, 2, argb(255, 150, 160, 170));
    fillRoundedRect(img, 14, 48, 72, 14, 5, kDarkGold);
    fillRoundedRect(img, 44, 12, 12, 38, 4, argb(255, 96, 60, 36));
    fillCircle(img, 50, 10, 9, kDarkGold);
    engrave(img, 50, 55, 6, variant, argb(255, 255, 244, 200));
    return img;
}

Image coin(int variant) {
    Image img(100, 100);
    fillCircle(img, 50, 50, 46, kDarkGold);
    fillCircle(img, 50, 50, 40, kGold);
    engrave(img, 50, 50, 18, variant, kEngraving);
    return img;
}

Image ring(int variant) {
    Image img(100, 100);
    fillShape(img, 0, 0, 100, 100, subtract(circle(50, 58, 38), circle(50, 58, 28)), kGold);
    fillCircle(img, 50, 20, 17, argb(255, 60, 120, 200));
    engrave(img, 50, 20, 10, variant, argb(255, 240, 240, 255));
    return img;
}

Image key(int variant) {
    Image img(100, 180);
    fillShape(img, 0, 0, 100, 180, subtract(circle(50, 34, 30), circle(50, 34, 16)), kIron);
    fillRoundedRect(img, 44, 60, 12, 110, 4, kIron);
    fillRoundedRect(img, 56, 140, 24, 10, 2, kIron);
    fillRoundedRect(img, 56, 158, 18, 10, 2, kIron);
    engrave(img, 50, 34, 10, variant, kGold);
    return img;
}

// Thing::Key falls to the default branch.
Image picture(Thing thing, int variant) {
    switch (thing) {
    case Thing::Sword: return sword(variant);
    case Thing::Coin: return coin(variant);
    case Thing::Ring: return ring(variant);
    default: return key(variant);
    }
}

// Where object k stands: the objects are spread over the slots in a fixed shuffled order (5 shares no
// factor with any row's count), in one row, or two when more than seven.
Box slotOf(int k, int count, const Image& object, int height) {
    // Since 5 shares no factor with 4, 8, 9 or 13, k maps onto every slot once; with count 4,
    // objects 1 to 4 land in slots 2, 3, 0 and 1.
    const int slot = ((k - 1) * 5 + 2) % count;
    // Above seven objects the first row takes the larger half: 9 splits as 5 and 4, 13 as 7 and 6,
    // and 8 as 4 and 4.
    const int perRow = count > 7 ? (count + 1) / 2 : count;
    const int row = slot / perRow, column = slot % perRow;
    const int rowCount = row == 0 ? perRow : count - perRow;
    // Centres the row on x 512: a row of five starts at 512 - 300 = 212.
    const int left = 512 - rowCount * kSlot / 2;
    const int rows = count > 7 ? 2 : 1;
    const int top = (height == 768 ? 180 : 130) + row * (height == 768 ? 250 : 190);
    const int rowHeight = rows == 1 ? (height == 768 ? 440 : 340) : (height == 768 ? 240 : 180);
    // For count 9 and k = 2 on the 768 art: slot 7 is row 1, column 2 of a 4-wide row starting at
    // 272, so a 100 by 100 coin goes at (522, 500).
    return {left + column * kSlot + (kSlot - object.width()) / 2, top + (rowHeight - object.height()) / 2,
            object.width(), object.height()};
}

ArtFolder rowScreen(Demo& demo, const RowScreen& row, const std::string& next, int height) {
    ArtFolder f(1024, height);
    Image back(1024, height);
    fillVerticalGradient(back, 0, height, argb(255, 46, 34, 28), argb(255, 16, 12, 10));
    // The table panel behind the objects, higher and taller on the 768 art.
    fillRoundedRect(back, 40, float(height == 768 ? 160 : 112), 944, float(height == 768 ? 500 : 380), 18,
                    argb(255, 60, 44, 32));
    drawText(back, demo.text, 512 - measureText(demo.text, row.question) / 2, height == 768 ? 110 : 66, row.question,
             kInterfaceRim);
    f.beginGroup("<name=table>");
    f.addLayer("table.png", "<table>", 0, 0, back);
    f.endGroup();
    for (int k = 1; k <= row.count; ++k) {
        const std::string name = row.object + std::to_string(k);
        // Variant k - 1 makes object 1 variant 0, the one with the star.
        const Image object = picture(row.thing, k - 1);
        const Box at = slotOf(k, row.count, object, height);
        // Only object 1 gets a link, and only when a next screen exists, so the last screen's
        // buttons link nowhere.
        f.beginGroup("<button name=" + name + (k == 1 && !next.empty() ? " link=" + next : "") + ">");
        // Each object button has only a normal picture.
        f.addLayer(name + "_normal.png", "<normal>", at.x, at.y, object);
        f.endGroup();
    }
    return f;
}

Pcm rightPick() {
    Pcm pcm = silence(0.6f);
    addBell(pcm, 0, 0.5f, 784, 0.4f);
    return pcm;
}

Pcm wrongPick() {
    Pcm pcm = silence(0.4f);
    addTone(pcm, 0, 0.3f, 140, 0.5f, Envelope{0.002f, 0.1f, 0.05f}, Wave::Triangle);
    return pcm;
}

} // namespace

void writeSwordRows(Demo& demo) {
    // Two passes: the plain names at height 768, then the "_169" names at 576.
    for (const char* suffix : {"", "_169"}) {
        const int height = std::string(suffix).empty() ? 768 : 576;
        for (std::size_t i = 0; i < std::size(kRows); ++i) {
            // The next screen's name carries the same suffix, so wide screens link only to wide
            // screens; the last row gets an empty name.
            const std::string next = i + 1 < std::size(kRows) ? kRows[i + 1].screen + std::string(suffix) : "";
            demo.check(rowScreen(demo, kRows[i], next, height).write(demo.data(kRows[i].screen + std::string(suffix))));
        }
    }
    // The right-pick sound is written under both the sword and key tags, and the wrong-pick sound
    // likewise.
    demo.check(writeOggVorbis(demo.data("Sounds/dobry_miecz.ogg"), rightPick()));
    demo.check(writeOggVorbis(demo.data("Sounds/dobry_klucz.ogg"), rightPick()));
    demo.check(writeOggVorbis(demo.data("Sounds/zly_miecz.ogg"), wrongPick()));
    demo.check(writeOggVorbis(demo.data("Sounds/zly_klucz.ogg"), wrongPick()));
}

BoardTexts swordRowsTexts() {
    // The help lines are tagged <kurz_1> and <kurz_2> and the title block is keyed by the first
    // screen's name in lower case; every text line ends in '^'.
    return {"<kurz_1>Four things belonged to the keeper: his sword, a coin, a ring and the key to his chest. "
            "Each of his own bears a small star.^\n"
            "<kurz_2>Pick a wrong one and you must start again with the sword.^\n",
            "[mg_r1_miecz]\n<title>The Keeper's Things^\n[/mg_r1_miecz]\n\n"};
}
