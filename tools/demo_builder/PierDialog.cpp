// The dialog scene Data/Pier: at dawn the keeper meets Maren, a fisher, on the pier below the tower.
// Two portraits slide in, each speaks one voiced line, and a gull crosses the sky behind them.
#include "Demo.h"
#include "InterfaceArt.h"
#include "Props.h"
#include "Scenery.h"

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/Files.h"
#include "content/OggWriter.h"
#include "content/Synth.h"

using namespace qfcontent;

namespace {

Image maren() {
    Image img(140, 160);
    fillRoundedRect(img, 0.5f, 0.5f, 139, 159, 14, kInterfaceRim);
    fillRoundedRect(img, 4.5f, 4.5f, 131, 151, 11, argb(255, 96, 60, 48));
    fillRoundedRect(img, 18, 108, 104, 62, 30, argb(255, 214, 170, 40));                 // oilskin coat
    fillPolygon(img, {{40, 40}, {100, 40}, {116, 64}, {24, 64}}, argb(255, 230, 186, 52));  // sou'wester
    fillCircle(img, 70, 80, 32, argb(255, 226, 176, 140));                               // face
    fillPolygon(img, {{38, 66}, {44, 112}, {34, 112}}, argb(255, 150, 70, 40));           // hair
    fillPolygon(img, {{102, 66}, {96, 112}, {106, 112}}, argb(255, 150, 70, 40));
    fillCircle(img, 58, 78, 4, argb(255, 24, 24, 30));
    fillCircle(img, 82, 78, 4, argb(255, 24, 24, 30));
    drawLine(img, {62, 96}, {78, 96}, 3, argb(255, 160, 80, 70));                        // mouth
    return img;
}

// The picture: the coast at dawn, the two speakers (hidden until the script shows them) and a gull.
ArtFolder pierFolder(int height) {
    ArtFolder f(1024, height);
    f.addLayer("coast.png", "<background>", 0, 0, paintCoast(1024, height, 11, CoastLook{false, 0.25f}));
    f.beginGroup("<xi=gull speed=6>");
    for (int frame = 0; frame < 3; ++frame)
        f.addLayer("gull_" + std::to_string(frame) + ".png", "<frame>", -80, 90, paintGull(frame));
    f.addLayer("gull_route.png", "<path=\"dawn flight\" time=16s onend=restart>", 0, 0, Image(1, 1));
    f.endGroup();
    f.addLayer("keeper.png", "<image=keeper>", 60, height - 420, paintKeeperPortrait());
    f.addLayer("maren.png", "<image=maren>", 824, height - 420, maren());
    f.addPath(ArtPath{"dawn flight", {{false, {{-80, 100, 260, 60, -80, 100}, {560, 70, 760, 90, 420, 60},
                                                ArtPathPoint::corner(1100, 80)}}}});
    return f;
}

// The dialog's own interface: the text panel, the menu button and the leave popup of the scene
// interface (layers with "popup" are the scene interface's alone).
ArtFolder dialogInterfaceFolder(Demo& demo, int height) {
    ArtFolder f(1024, height);
    const int panelTop = height - 220, middle = height / 2 - 150;
    f.addLayer("panel.png", "<panel>", 40, panelTop, paintPanel(944, 190));
    f.addLayer("text.png", "<text color=fff4d6>", 220, panelTop + 24, Image(600, 150));
    f.addLayer("menu_plate.png", "<menu_plate>", 852, panelTop + 140, paintPlate(demo, 120, 34, kInterfaceButton, u"Menu"));
    f.addLayer("menu_text.png", "<textarea=menu>", 852, panelTop + 140, Image(120, 34));
    addLeavePopup(demo, f, middle);
    return f;
}

// A murmur in the speaker's pitch: syllables rising and falling, long enough for the line.
Pcm voice(float pitch, float seconds, uint32_t seed) {
    Pcm pcm = silence(seconds);
    Random random(seed);
    for (float t = 0.05f; t < seconds - 0.3f; t += 0.16f) {
        const float hz = pitch * (0.85f + 0.3f * random.unit());
        addTone(pcm, t, 0.14f, hz, 0.35f, Envelope{0.02f, 0.08f, 0.03f}, Wave::Triangle);
    }
    normalise(pcm, 0.7f);
    return pcm;
}

// The keeper speaks first, then Maren; each line waits long enough to be read (the e2e playthrough
// lets it run by itself).
const char* kScript = "<ShowImg=keeper ShowTime=600 From=Left>\n"
                      "<ShowText=line1 ShowTime=300>\n"
                      "<Wait EndAction=Time Timeout=4500>\n"
                      "<ShowImg=maren ShowTime=600 From=Right>\n"
                      "<ShowText=line2 ShowTime=300>\n"
                      "<Wait EndAction=Time Timeout=4500>\n"
                      "<HideImg=keeper HideTime=500 To=Left>\n"
                      "<HideImg=maren HideTime=500 To=Right>\n"
                      "<HideText HideTime=300>\n"
                      "<Wait EndAction=Time Timeout=600>\n";

} // namespace

void writePierDialog(Demo& demo) {
    demo.check(pierFolder(768).write(demo.data("Pier")));
    demo.check(pierFolder(576).write(demo.data("Pier_169")));
    demo.check(dialogInterfaceFolder(demo, 768).write(demo.data("DialogInterface")));
    demo.check(dialogInterfaceFolder(demo, 576).write(demo.data("DialogInterface_169")));
    demo.check(writeFile(demo.data("pier_talk.txt"), kScript));
    // Voices are "<Lang> <key>": the dialog's language section is "pier".
    demo.check(writeOggVorbis(demo.data("Sounds/pier line1.ogg"), voice(150, 3.0f, 7), 0.3f, 0x5150));
    demo.check(writeOggVorbis(demo.data("Sounds/pier line2.ogg"), voice(240, 3.0f, 9), 0.3f, 0x5151));
}
