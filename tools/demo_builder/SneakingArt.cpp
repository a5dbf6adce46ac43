// The demo's two sneaking boards: the watchman's yard, crossed while his lamp is turned away, and the
// stone passage, crossed while its roof is still. Each has the heroine's starting place, two marks
// she steps to, the way out, the danger sign in its safe and dangerous faces and the picture that stays
// (the watchman, the cracked roof). The passage's danger is the layered image "r1": stones that rest
// asleep for three seconds, fall for two and, reset on their death, rest again.
#include "Demo.h"

#include <string>

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/Random.h"
#include "content/Synth.h"

using namespace qfcontent;

namespace {

constexpr int kSpotW = 90, kSpotH = 130, kMarkW = 120, kMarkH = 80;
// The marks she steps to: spot 0 is where she starts, spots 1 and 2 are clicked, then the way out.
constexpr int kSpots = 3;
constexpr int kSpotX[kSpots] = {80, 320, 580};
constexpr int kExitX = 830;
constexpr Argb kCloak = argb(255, 110, 60, 140), kSkin = argb(255, 236, 200, 170), kGlow = argb(255, 250, 226, 140),
               kSafe = argb(255, 46, 160, 80), kDanger = argb(255, 200, 40, 40);

enum class Place { Yard, Passage };

// Where the parts sit on a board of `height` (768, or 576 for the wide art).
int spotTop(int height) { return height == 768 ? 420 : 300; }
int groundTop(int height) { return spotTop(height) + kSpotH - 20; }

Image heroine() {
    Image img(kSpotW, kSpotH);
    fillPolygon(img, {{45, 34}, {14, 126}, {76, 126}}, kCloak);
    fillCircle(img, 45, 24, 14, kSkin);
    fillShape(img, 0, 0, kSpotW, kSpotH, subtract(circle(45, 22, 17), circle(45, 28, 14)), kCloak);
    return img;
}

// A mark on the ground she can step to: a pale disc with two footprints, solid where it is clicked.
Image stepMark() {
    Image img(kSpotW, kSpotH);
    fillCircle(img, 45, 65, 40, argb(255, 150, 130, 80));
    fillCircle(img, 45, 65, 36, kGlow);
    fillShape(img, 0, 0, kSpotW, kSpotH, ellipse(34, 72, 8, 14), argb(255, 150, 110, 60));
    fillShape(img, 0, 0, kSpotW, kSpotH, ellipse(56, 56, 8, 14), argb(255, 150, 110, 60));
    return img;
}

Image wayOut(Place place) {
    Image img(110, 160);
    const Argb frame = place == Place::Yard ? argb(255, 110, 80, 50) : argb(255, 96, 90, 84);
    fillRoundedRect(img, 0, 0, 110, 160, 40, frame);
    fillRoundedRect(img, 12, 12, 86, 148, 32, place == Place::Yard ? argb(255, 40, 56, 90) : argb(255, 200, 180, 120));
    return img;
}

// The danger sign: a plate of one colour (the part a glance reads) with an eye, shut or open.
Image sign(bool danger) {
    Image img(kMarkW, kMarkH);
    fillRoundedRect(img, 0, 0, kMarkW, kMarkH, 14, danger ? kDanger : kSafe);
    const Argb ink = argb(255, 250, 250, 240);
    if (danger) {
        fillShape(img, 0, 0, kMarkW, kMarkH, ellipse(60, 48, 32, 16), ink);
        fillCircle(img, 60, 48, 10, argb(255, 20, 20, 20));
    } else {
        drawLine(img, {28, 48}, {92, 48}, 5, ink);
        for (int lash = 0; lash < 4; ++lash) drawLine(img, {36.0f + 16 * lash, 50}, {32.0f + 16 * lash, 62}, 3, ink);
    }
    return img;
}

Image watchman() {
    Image img(100, 170);
    fillRoundedRect(img, 30, 40, 40, 110, 12, argb(255, 40, 50, 70));
    fillCircle(img, 50, 26, 16, kSkin);
    fillRoundedRect(img, 30, 6, 40, 12, 4, argb(255, 30, 36, 50));
    drawLine(img, {68, 70}, {88, 96}, 6, argb(255, 40, 50, 70));
    fillCircle(img, 90, 104, 10, kGlow);
    return img;
}

Image crackedRoof() {
    Image img(300, 60);
    fillRoundedRect(img, 0, 0, 300, 60, 16, argb(255, 84, 70, 60));
    drawLine(img, {40, 6}, {90, 40}, 3, argb(255, 30, 24, 20));
    drawLine(img, {90, 40}, {150, 20}, 3, argb(255, 30, 24, 20));
    drawLine(img, {150, 20}, {220, 50}, 3, argb(255, 30, 24, 20));
    return img;
}

// The falling stones: rocks and dust down the middle of the passage, a big rock at the very middle.
Image fallingStones(int height) {
    Image img(120, height);
    Random random(29);
    fillRoundedRect(img, 20, 0, 80, float(height), 30, argb(110, 190, 170, 140));
    for (int k = 0; k < 14; ++k) {
        fillCircle(img, random.range(24, 96), random.range(10, float(height) - 10), random.range(6, 14),
                   argb(255, 110, 96, 80));
    }
    fillCircle(img, 60, float(height) / 2, 22, argb(255, 130, 112, 92));
    return img;
}

Image backdrop(Place place, int height) {
    Image back(1024, height);
    const int ground = groundTop(height);
    if (place == Place::Yard) {
        fillVerticalGradient(back, 0, ground, argb(255, 20, 28, 56), argb(255, 40, 44, 70));
        fillVerticalGradient(back, ground, height, argb(255, 70, 64, 56), argb(255, 30, 28, 24));
        for (int crate = 0; crate < 4; ++crate)
            fillRoundedRect(back, 160.0f + 230 * crate, float(ground) - 70, 70, 70, 4, argb(255, 96, 70, 40));
    } else {
        fillVerticalGradient(back, 0, ground, argb(255, 40, 32, 28), argb(255, 60, 50, 42));
        fillVerticalGradient(back, ground, height, argb(255, 74, 64, 54), argb(255, 26, 22, 20));
    }
    for (int x = 60; x < 1000; x += 60) fillCircle(back, float(x), float(ground) + 40, 8, argb(80, 0, 0, 0));
    return back;
}

void addPicture(ArtFolder& f, const std::string& name, int x, int y, const Image& picture) {
    f.beginGroup("<name=" + name + ">");
    f.addLayer(name + ".png", "<" + name + ">", x, y, picture);
    f.endGroup();
}

// The stones as a layered image: asleep for three seconds, then two seconds of falling that fade in,
// then reset on their death, so the rhythm repeats. The screen leaves the group hidden.
void addFallingStones(ArtFolder& f, int height) {
    const int top = height == 768 ? 200 : 150;
    f.beginGroup("<xi=r1 sleep=3000ms lifetime=2000ms hide>");
    f.addLayer("stones_reset.png", "<ondeath=reset>", 0, 0, Image(1, 1));
    f.addLayer("stones_fade.png", "<alpha=0 anim=stop,0,1,200ms>", 0, 0, Image(1, 1));
    f.addLayer("stones.png", "<image>", 455, top, fallingStones(spotTop(height) + kSpotH - top));
    f.endGroup();
}

ArtFolder sneakBoard(Place place, int height) {
    ArtFolder f(1024, height);
    addPicture(f, "ground", 0, 0, backdrop(place, height));
    if (place == Place::Yard) {
        addPicture(f, "Kard0", 470, height == 768 ? 170 : 130, watchman());
    } else {
        addPicture(f, "Kard0", 365, height == 768 ? 150 : 100, crackedRoof());
        addFallingStones(f, height);
    }
    const int top = spotTop(height);
    addPicture(f, "Zelka0", kSpotX[0], top, heroine());
    for (int k = 1; k < kSpots; ++k) {
        const std::string name = "Zelka" + std::to_string(k);
        f.beginGroup("<button name=" + name + ">");
        f.addLayer(name + "_normal.png", "<normal>", kSpotX[k], top, stepMark());
        f.addLayer(name + "_disabled.png", "<disabled>", kSpotX[k], top, heroine());
        f.endGroup();
    }
    f.beginGroup("<button name=end>");
    f.addLayer("end_normal.png", "<normal>", kExitX, top - 30, wayOut(place));
    f.endGroup();
    addPicture(f, "Kard_OK", 860, 30, sign(false));
    addPicture(f, "Kard_BAD", 860, 30, sign(true));
    return f;
}

Pcm step() {
    Pcm pcm = silence(0.15f);
    addTone(pcm, 0, 0.1f, 160, 0.4f, Envelope{0.002f, 0.03f, 0.02f}, Wave::Triangle);
    return pcm;
}

Pcm gateOpens() {
    Pcm pcm = silence(0.9f);
    addBell(pcm, 0, 0.8f, 523.25f, 0.4f);
    addBell(pcm, 0.15f, 0.7f, 783.99f, 0.4f);
    return pcm;
}

// The watchman's whistle: two sharp high notes.
Pcm whistle() {
    Pcm pcm = silence(0.6f);
    addTone(pcm, 0, 0.2f, 2200, 0.4f, Envelope{0.005f, 0.0f, 0.03f});
    addTone(pcm, 0.28f, 0.25f, 2400, 0.4f, Envelope{0.005f, 0.0f, 0.05f});
    return pcm;
}

Pcm thud() {
    Pcm pcm = silence(0.5f);
    addTone(pcm, 0, 0.45f, 70, 0.7f, Envelope{0.002f, 0.1f, 0.05f}, Wave::Triangle);
    addTone(pcm, 0, 0.1f, 210, 0.3f, Envelope{0.001f, 0.03f, 0.02f}, Wave::Square);
    return pcm;
}

// Ten seconds of stones rattling down: a rumble of dark noise with knocks scattered through it.
Pcm rockfall() {
    Pcm pcm = silence(10.0f);
    Random random(41);
    addSurf(pcm, 0, 10.0f, 0.5f, 0.97f, random);
    for (int k = 0; k < 30; ++k) {
        addTone(pcm, random.range(0, 9.7f), 0.25f, random.range(80, 160), 0.35f, Envelope{0.002f, 0.06f, 0.03f},
                Wave::Triangle);
    }
    normalise(pcm, 0.7f);
    return pcm;
}

} // namespace

void writeSneaking(Demo& demo) {
    demo.check(sneakBoard(Place::Yard, 768).write(demo.data("MG_R1_skr1")));
    demo.check(sneakBoard(Place::Yard, 576).write(demo.data("MG_R1_skr1_169")));
    demo.check(sneakBoard(Place::Passage, 768).write(demo.data("MG_R4_kam1")));
    demo.check(sneakBoard(Place::Passage, 576).write(demo.data("MG_R4_kam1_169")));
    int serial = 0x5C30;
    auto ogg = [&](const char* tag, const Pcm& pcm) {
        demo.check(writeOggVorbis(demo.data(std::string("Sounds/") + tag + ".ogg"), pcm, 0.3f, serial++));
    };
    ogg("skradanie", step());
    ogg("skradanie_koniec", gateOpens());
    ogg("skradanie_kard", whistle());
    ogg("skradanie_kamien", thud());
    ogg("spadajace_kamienie_10sekund", rockfall());
}

BoardTexts sneakingTexts() {
    return {"<guard_1>Click the glowing marks one after another while the sign is green. When it turns red the "
            "watchman looks your way: keep still. At the gate, click it.^\n"
            "<stones_1>The roof of the old passage sheds stones. Step to the next mark while the sign is green, "
            "wait while the stones fall, and click the way out once she stands before it.^\n",
            "[mg_r1_skr1]\n<title>The Watchman's Yard^\n"
            "<start_mg>The watchman walks the yard with his lamp. I move only while he looks the other way.^\n"
            "[/mg_r1_skr1]\n\n"
            "[mg_r4_kam1]\n<title>The Stone Passage^\n[/mg_r4_kam1]\n\n"};
}
