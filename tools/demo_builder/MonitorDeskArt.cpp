// The camera desk of the demo: a twelve-key keypad with four code lamps, four camera feeds of the
// harbour at night with a "not recording" mark each, and the desk buttons. The keypad's code is the
// game's own; the desk's help page tells it, so this file spells it from the same constant.
#include "Demo.h"
#include "InterfaceArt.h"
#include "Widgets.h"

#include <string>

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/Synth.h"
#include "game/minigame/MonitorCode.h"

using namespace qfcontent;

namespace {

// Paints the harbour camera desk board at two heights, writes its key and switch sounds, and
// builds the help text. `writeMonitorDesk` calls `desk` once for 768 and once for 576. `desk`
// takes its rows from `layoutFor` and adds each part through `addPicture` (a single named picture)
// or `addKey` (a three-state button). The help text takes the keypad code from
// `RUV::Minigame::kMonitorCode`, so it matches whatever the game checks.
constexpr Argb kKeyFace = argb(255, 40, 70, 96), kKeyIn = argb(255, 170, 120, 30), kLamp = argb(255, 80, 230, 120),
               kStopped = argb(255, 200, 40, 40), kGlass = argb(255, 16, 24, 30);

// Where the parts sit on a board of `height` (768, or 576 for the wide art).
struct DeskLayout {
    int keysTop, lampsTop, feedTop, feedHeight, marksTop, buttonsTop;
};
DeskLayout layoutFor(int height) {
    // Any height other than 768 gets the wide layout, so 576 and every other value share the
    // second set of rows.
    return height == 768 ? DeskLayout{200, 150, 170, 330, 515, 570} : DeskLayout{150, 104, 120, 270, 400, 452};
}

// Each char becomes one char16_t code unit, which suits the digit strings passed in here.
std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A dark rim of radius 19, the lamp colour at radius 15, and a small translucent highlight up and
// to the left.
Image lamp(Argb colour) {
    Image img(40, 40);
    fillCircle(img, 20, 20, 19, argb(255, 20, 20, 20));
    fillCircle(img, 20, 20, 15, colour);
    fillCircle(img, 15, 14, 5, argb(200, 255, 255, 255));
    return img;
}

// One camera's view of the harbour: a night sky, the water line and a different landmark each.
Image feed(Demo& demo, int camera, int w, int h) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 10, kInterfaceRim);
    Image view(w - 12, h - 12);
    const Argb skies[] = {argb(255, 22, 34, 70), argb(255, 30, 26, 60), argb(255, 18, 44, 58), argb(255, 36, 30, 44)};
    fillVerticalGradient(view, 0, h - 12, skies[camera - 1], argb(255, 8, 10, 16));
    // The water line sits at 62% of the full height, e.g. 330 * 0.62 = 204.6 on the tall board.
    const float water = float(h) * 0.62f;
    fillShape(view, 0, int(water), w - 12, h - 12, roundedRect(-10, water, float(w) + 10, float(h), 0),
              argb(255, 14, 40, 62));
    const float cx = float(w) / 2;
    switch (camera) {
    case 1:  // the lighthouse
        fillPolygon(view, {{cx - 30, water}, {cx - 18, water - 150}, {cx + 18, water - 150}, {cx + 30, water}},
                    argb(255, 210, 210, 200));
        fillCircle(view, cx, water - 160, 16, argb(255, 255, 230, 120));
        break;
    case 2:  // the pier
        // Posts at x 60, 120 … 360 under a plank from 40 to 420, inside the 508-pixel view of a
        // 520-wide feed.
        for (int post = 0; post < 6; ++post)
            fillRoundedRect(view, 60.0f + post * 60, water - 20, 10, 50, 3, argb(255, 110, 80, 50));
        fillRoundedRect(view, 40, water - 28, 380, 12, 4, argb(255, 140, 100, 60));
        break;
    case 3:  // a boat at anchor
        fillPolygon(view, {{cx - 90, water - 10}, {cx + 90, water - 10}, {cx + 60, water + 20}, {cx - 60, water + 20}},
                    argb(255, 150, 60, 40));
        fillPolygon(view, {{cx, water - 120}, {cx, water - 14}, {cx + 70, water - 14}}, argb(255, 230, 220, 200));
        break;
    default:  // the warehouse door
        fillRoundedRect(view, cx - 110, water - 130, 220, 130, 6, argb(255, 90, 70, 60));
        fillRoundedRect(view, cx - 35, water - 80, 70, 80, 4, argb(255, 40, 30, 26));
        break;
    }
    // Gives captions such as "CAM 3".
    const std::u16string caption = u"CAM " + widen(std::to_string(camera));
    drawText(view, demo.text, 14, 10, caption, argb(255, 240, 240, 240));
    img.draw(view, 6, 6);
    return img;
}

Image offMark(Demo& demo, int camera) {
    Image img(116, 36);
    fillRoundedRect(img, 0.5f, 0.5f, 115, 35, 8, kStopped);
    const std::u16string text = widen(std::to_string(camera)) + u" OFF";
    // Centres the text: x = (116 - text width) / 2, and y the same way from the line height.
    drawText(img, demo.text, (116 - measureText(demo.text, text)) / 2, (36 - demo.text.lineHeight()) / 2, text,
             argb(255, 255, 240, 240));
    return img;
}

// Wraps one layer in a "<name=…>" group; the PNG takes the same name.
void addPicture(ArtFolder& f, const std::string& name, int x, int y, const Image& picture) {
    f.beginGroup("<name=" + name + ">");
    f.addLayer(name + ".png", "<" + name + ">", x, y, picture);
    f.endGroup();
}

// All three states sit on the same box. Only the plate colour changes: the given face, then the
// pressed colour, then the key-in amber for disabled.
void addKey(Demo& demo, ArtFolder& f, const std::string& name, std::u16string_view caption, Box box, Argb face) {
    f.beginGroup("<button name=" + name + ">");
    f.addLayer(name + "_normal.png", "<normal>", box.x, box.y, paintPlate(demo, box.w, box.h, face, caption));
    f.addLayer(name + "_clicked.png", "<clicked>", box.x, box.y, paintPlate(demo, box.w, box.h, kInterfacePressed, caption));
    f.addLayer(name + "_disabled.png", "<disabled>", box.x, box.y, paintPlate(demo, box.w, box.h, kKeyIn, caption));
    f.endGroup();
}

ArtFolder desk(Demo& demo, int height) {
    const DeskLayout at = layoutFor(height);
    ArtFolder f(1024, height);
    Image back(1024, height);
    fillVerticalGradient(back, 0, height, argb(255, 30, 36, 46), argb(255, 12, 14, 20));
    // The glass covers the lamps and all four key rows. On the tall board that is 200 - 150 + 340
    // + 10 = 400 pixels, starting at y 136.
    fillRoundedRect(back, 60, float(at.lampsTop - 14), 320, float(at.keysTop - at.lampsTop) + 4 * 85 + 10, 14, kGlass);
    addPicture(f, "desk", 0, 0, back);
    // Lamps "comb1"…"comb4" sit at x 75, 150, 225 and 300.
    for (int k = 1; k <= 4; ++k) addPicture(f, "comb" + std::to_string(k), 75 + (k - 1) * 75, at.lampsTop, lamp(kLamp));
    for (int n = 1; n <= 12; ++n) {
        // Key n goes in column (n - 1) % 3 and row (n - 1) / 3. Key 5, for example, is column 1,
        // row 1, at x 180, y keysTop + 85. Twelve keys fill four rows.
        const Box box{80 + (n - 1) % 3 * 100, at.keysTop + (n - 1) / 3 * 85, 90, 70};
        addKey(demo, f, std::to_string(n), widen(std::to_string(n)), box, kKeyFace);
    }
    for (int k = 1; k <= 4; ++k) {
        // All four frames share one spot, while the marks step 134 pixels apart: 440, 574, 708 and
        // 842.
        addPicture(f, "frame" + std::to_string(k), 440, at.feedTop, feed(demo, k, 520, at.feedHeight));
        addPicture(f, "stop" + std::to_string(k), 440 + (k - 1) * 134, at.marksTop, offMark(demo, k));
    }
    const struct {
        const char* name;
        const char16_t* caption;
    } buttons[] = {{"lewo", u"<"}, {"stop", u"Stop"}, {"record", u"Rec"}, {"prawo", u">"}};
    // The buttons use the same x steps as the marks, so each button lines up under its mark.
    for (int i = 0; i < 4; ++i) addKey(demo, f, buttons[i].name, buttons[i].caption, {440 + i * 134, at.buttonsTop, 116, 52}, kKeyFace);
    return f;
}

Pcm beep(float frequency, float seconds) {
    // The buffer runs 0.05 s past the tone, leaving room for the envelope's tail.
    Pcm pcm = silence(seconds + 0.05f);
    addTone(pcm, 0, seconds, frequency, 0.5f, Envelope{0.002f, 0.04f, 0.03f}, Wave::Square);
    return pcm;
}

Pcm chime() {
    Pcm pcm = silence(0.6f);
    addBell(pcm, 0, 0.25f, 660, 0.4f);
    // The second bell starts 0.15 s later at 1.5 times the first pitch.
    addBell(pcm, 0.15f, 0.4f, 990, 0.4f);
    return pcm;
}

} // namespace

// Every write result goes through `demo.check`: the two board folders, then five sounds.
void writeMonitorDesk(Demo& demo) {
    demo.check(desk(demo, 768).write(demo.data("MG_R4_monitor")));
    demo.check(desk(demo, 576).write(demo.data("MG_R4_monitor_169")));
    demo.check(writeOggVorbis(demo.data("Sounds/keypad2.ogg"), beep(880, 0.06f)));
    demo.check(writeOggVorbis(demo.data("Sounds/keypadwrong.ogg"), beep(180, 0.3f)));
    demo.check(writeOggVorbis(demo.data("Sounds/codeok.ogg"), chime()));
    demo.check(writeOggVorbis(demo.data("Sounds/recordingswtich.ogg"), beep(440, 0.12f)));
    demo.check(writeOggVorbis(demo.data("Sounds/cameraswitch.ogg"), beep(620, 0.08f)));
}

BoardTexts monitorDeskTexts() {
    std::string code;
    // Joins the keys with single spaces, e.g. keys 3 and 7 would give "3 7".
    for (int key : RUV::Minigame::kMonitorCode) code += (code.empty() ? "" : " ") + std::to_string(key);
    return {"<monitor_1>The keeper's desk wakes to the code " + code +
                ". Then switch every camera off: step through them with the arrows and press Stop.^\n",
            "[mg_r4_monitor]\n<title>The Harbour Cameras^\n[/mg_r4_monitor]\n\n"};
}
