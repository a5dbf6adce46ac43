// The hidden-object scene's second screen, Data/Lamproom: the lantern room at the top of the tower,
// reached through the tower door. The wick, the matches and the polishing cloth lie about; the lamp
// throws sparks; the logbook on the desk opens the talk with Maren from the pier, and the keeper's
// chest a gem lock to open.
#include "Demo.h"
#include "SceneMarks.h"

#include "content/ArtFolder.h"
#include "content/Draw.h"

using namespace qfcontent;

namespace {

constexpr Argb kStone = argb(255, 70, 64, 72), kWood = argb(255, 110, 74, 46), kGlass = argb(255, 120, 170, 200);

Image lampRoom() {
    Image img(1024, 768);
    fillVerticalGradient(img, 0, 768, argb(255, 40, 38, 52), argb(255, 24, 22, 30));
    // The lantern's windows onto the night sea.
    for (int i = 0; i < 3; ++i) {
        const int x = 120 + i * 300;
        fillRoundedRect(img, float(x), 60, 180, 260, 10, argb(255, 14, 24, 48));
        fillShape(img, x, 60, x + 180, 320, ellipse(float(x) + 130, 110, 8, 8), argb(255, 250, 250, 230));
        drawLine(img, {float(x) + 90, 60}, {float(x) + 90, 320}, 6, kStone);
    }
    fillRoundedRect(img, 0, 420, 1024, 220, 0, argb(255, 54, 44, 40));  // the floor
    // The lamp on its pedestal in the middle.
    fillRoundedRect(img, 462, 300, 100, 140, 8, kStone);
    fillCircle(img, 512, 260, 56, kGlass);
    fillCircle(img, 512, 260, 40, argb(255, 200, 220, 230));
    // The desk with the logbook's place on it.
    fillRoundedRect(img, 700, 430, 240, 30, 4, kWood);
    fillRoundedRect(img, 712, 460, 16, 120, 3, kWood);
    fillRoundedRect(img, 912, 460, 16, 120, 3, kWood);
    return img;
}

Image paintWick() {
    Image img(60, 20);
    drawLine(img, {4, 12}, {56, 8}, 6, argb(255, 236, 228, 200));
    fillCircle(img, 56, 8, 4, argb(255, 40, 32, 28));
    return img;
}

Image paintMatches() {
    Image img(44, 28);
    fillRoundedRect(img, 0, 6, 44, 22, 3, argb(255, 196, 60, 40));
    fillRoundedRect(img, 4, 10, 36, 12, 2, argb(255, 240, 220, 170));
    drawLine(img, {30, 4}, {42, 0}, 3, argb(255, 210, 180, 120));
    return img;
}

Image paintCloth() {
    Image img(56, 36);
    fillPolygon(img, {{0, 30}, {10, 4}, {50, 0}, {56, 26}, {30, 36}}, argb(255, 200, 200, 210));
    drawLine(img, {12, 10}, {48, 8}, 2, argb(255, 160, 160, 176));
    return img;
}

Image paintLogbook() {
    Image img(80, 30);
    fillRoundedRect(img, 0, 4, 80, 26, 3, argb(255, 90, 30, 30));
    fillRoundedRect(img, 4, 0, 72, 8, 2, argb(255, 236, 226, 200));
    return img;
}

// The keeper's sea chest, shut with a lock of two gems.
Image paintChest() {
    Image img(96, 64);
    fillRoundedRect(img, 0, 14, 96, 50, 4, kWood);
    fillRoundedRect(img, 2, 0, 92, 22, 8, argb(255, 130, 90, 56));
    for (int i = 0; i < 2; ++i) fillRoundedRect(img, 14 + 60 * float(i), 0, 8, 64, 2, argb(255, 60, 56, 60));
    fillRoundedRect(img, 36, 16, 24, 22, 3, argb(255, 196, 160, 70));
    fillCircle(img, 43, 27, 4, argb(255, 214, 48, 48));
    fillCircle(img, 53, 27, 4, argb(255, 48, 170, 72));
    return img;
}

// The barred vent in the wall, down to the cellar window's grille.
Image paintVent() {
    Image img(80, 70);
    fillRoundedRect(img, 0, 0, 80, 70, 6, argb(255, 40, 36, 44));
    fillRoundedRect(img, 6, 6, 68, 58, 4, argb(255, 12, 18, 34));
    for (int i = 0; i < 4; ++i) fillRoundedRect(img, 12 + 16 * float(i), 4, 7, 62, 3, argb(255, 90, 94, 102));
    return img;
}

Image spark() {
    Image img(10, 10);
    fillCircle(img, 5, 5, 4, argb(255, 255, 230, 150));
    return img;
}

} // namespace

void writeLampRoomScene(Demo& demo) {
    ArtFolder f(1024, 768);
    f.addLayer("room.png", "<object=room locked>", 0, 0, lampRoom());
    // Sparks rise from the lamp: a particle template, then the emitter over the lamp glass that uses it.
    f.beginGroup("<xi=lampspark type=particle lifetime=900ms>");
    f.addLayer("lampspark.png", "<image>", 0, 0, spark());
    f.addLayer("lampspark_rise.png", "<vy=rand,-80,-40>", 0, 0, Image(1, 1));
    f.addLayer("lampspark_drift.png", "<vx=rand,-20,20>", 0, 0, Image(1, 1));
    f.addLayer("lampspark_fade.png", "<alpha anim=fadeout,900ms>", 0, 0, Image(1, 1));
    f.endGroup();
    f.beginGroup("<xi=lampglow>");
    f.addLayer("lampglow.png", "<emiter emit=lampspark speed=12>", 472, 220, Image(80, 40));
    f.endGroup();
    addFindable(f, "wick", paintWick(), 180, 560);
    addFindable(f, "matches", paintMatches(), 610, 470);
    addFindable(f, "cloth", paintCloth(), 860, 590);
    // The logbook on the desk opens the talk with Maren, nested inside the scene.
    f.addLayer("logbook.png", "<object=logbook dialog=Pier,DialogInterface,pier_talk.txt,pier>", 780, 406,
               paintLogbook());
    // The chest's gem lock is a colour-code puzzle of its own, played inside the scene.
    f.addLayer("chest.png", "<object=chest Mastermind=mg_chest,MinigameInterface,mg_chest>", 330, 500, paintChest());
    // The vent opens the cellar window's grille as a minigame nested inside the scene.
    f.addLayer("vent.png", "<object=vent Sztaby=MG_R1_sztaby,MinigameInterface,grille>", 330, 340, paintVent());
    // Back down the stairs to the cliff.
    Image stairs(120, 90);
    fillRoundedRect(stairs, 0, 0, 120, 90, 8, argb(255, 20, 18, 24));
    for (int i = 0; i < 4; ++i) fillRoundedRect(stairs, 10, 14 + 18 * float(i), 100, 10, 2, kStone);
    f.addLayer("down.png", "<link=down target=data/Lighthouse>", 30, 440, stairs);
    demo.check(f.write(demo.data("Lamproom")));
}
