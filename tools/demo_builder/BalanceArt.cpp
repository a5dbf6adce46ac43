// The keeper's balance, the demo's weighing board: six figures on a shelf, a beam with three pans on
// each side drawn level and tipped both ways, every figure on every pan in the three tilts, the bar
// that weighs, the figures' cursor pictures and the scale's sounds. The help page tells the figures'
// weights from the game's own rules, as the player can learn them nowhere else.
#include "Demo.h"
#include "InterfaceArt.h"

#include <string>

#include "content/ArtFolder.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/Synth.h"
#include "game/minigame/WagaBalance.h"

using namespace qfcontent;
using RUV::Minigame::WagaBalance;

namespace {

constexpr int kFigureW = 80, kFigureH = 100, kPanW = 96, kPanH = 22;
// How far the outermost pan drops (or rises) when the balance tips; nearer pans move less.
constexpr int kTipDrop = 36;
constexpr Argb kWood = argb(255, 120, 82, 48), kWoodDark = argb(255, 70, 46, 26), kBrass = argb(255, 206, 164, 72),
               kBrassDark = argb(255, 130, 96, 36), kChain = argb(255, 90, 84, 70);

enum class Tilt { Level, Left, Right };

// Where the parts sit on a board of `height` (768, or 576 for the wide art).
struct ScaleLayout {
    int beamY, panTop, shelfTop;
};
ScaleLayout layoutFor(int height) { return height == 768 ? ScaleLayout{250, 400, 500} : ScaleLayout{170, 300, 346}; }

int panCentre(int pan) { return pan <= 3 ? 200 + 110 * (pan - 1) : 604 + 110 * (pan - 4); }
int shelfX(int figure) { return 152 + 130 * (figure - 1); }

// How far pan `pan` hangs below its level place in `tilt`: the heavier side goes down.
int tipOffset(int pan, Tilt tilt) {
    if (tilt == Tilt::Level) return 0;
    const float lever = float(512 - panCentre(pan)) / 362.0f;  // 1 at the left end, -1 at the right
    return int(float(tilt == Tilt::Left ? kTipDrop : -kTipDrop) * lever);
}

// The six keeper's figures, each on a small plinth and solid at its middle, where it is picked up.
Image figure(int which) {
    Image img(kFigureW, kFigureH);
    fillRoundedRect(img, 6, 84, 68, 16, 4, kWoodDark);
    switch (which) {
    case 1:  // a lighthouse
        fillPolygon(img, {{28, 84}, {32, 22}, {48, 22}, {52, 84}}, argb(255, 240, 236, 226));
        fillPolygon(img, {{30, 56}, {31, 44}, {49, 44}, {50, 56}}, argb(255, 200, 40, 40));
        fillRoundedRect(img, 30, 12, 20, 12, 3, argb(255, 255, 220, 90));
        fillPolygon(img, {{28, 12}, {40, 2}, {52, 12}}, argb(255, 200, 40, 40));
        break;
    case 2:  // an anchor
        fillShape(img, 0, 0, kFigureW, kFigureH, subtract(circle(40, 16, 10), circle(40, 16, 5)), argb(255, 70, 76, 86));
        fillRoundedRect(img, 34, 24, 12, 56, 3, argb(255, 70, 76, 86));
        fillRoundedRect(img, 20, 34, 40, 8, 3, argb(255, 70, 76, 86));
        fillShape(img, 0, 0, kFigureW, kFigureH, subtract(circle(40, 56, 28), circle(40, 52, 22)), argb(255, 70, 76, 86));
        break;
    case 3:  // a ship's bell
        fillPolygon(img, {{26, 76}, {28, 30}, {36, 18}, {44, 18}, {52, 30}, {54, 76}}, kBrass);
        fillRoundedRect(img, 20, 72, 40, 8, 3, kBrassDark);
        fillCircle(img, 40, 14, 5, kBrassDark);
        break;
    case 4:  // a fish
        fillShape(img, 0, 0, kFigureW, kFigureH, ellipse(36, 52, 28, 17), argb(255, 60, 130, 200));
        fillPolygon(img, {{58, 52}, {76, 36}, {76, 68}}, argb(255, 40, 100, 170));
        fillCircle(img, 22, 48, 4, argb(255, 250, 250, 250));
        fillRoundedRect(img, 36, 68, 8, 16, 2, kWoodDark);
        break;
    case 5:  // a scallop shell
        fillShape(img, 0, 0, kFigureW, kFigureH, circle(40, 58, 28), argb(255, 236, 150, 160));
        for (int rib = -2; rib <= 2; ++rib)
            drawLine(img, {40, 80}, {40.0f + 11 * float(rib), 34}, 2.5f, argb(255, 200, 100, 120));
        fillRoundedRect(img, 28, 78, 24, 8, 3, argb(255, 236, 150, 160));
        break;
    default:  // an owl
        fillShape(img, 0, 0, kFigureW, kFigureH, ellipse(40, 54, 24, 30), argb(255, 140, 96, 60));
        fillShape(img, 0, 0, kFigureW, kFigureH, ellipse(40, 64, 14, 16), argb(255, 200, 170, 120));
        fillCircle(img, 31, 40, 7, argb(255, 250, 230, 120));
        fillCircle(img, 49, 40, 7, argb(255, 250, 230, 120));
        fillCircle(img, 31, 40, 3, argb(255, 20, 20, 20));
        fillCircle(img, 49, 40, 3, argb(255, 20, 20, 20));
        break;
    }
    return img;
}

Image pan() {
    Image img(kPanW, kPanH);
    fillShape(img, 0, 0, kPanW, kPanH, ellipse(kPanW / 2.0f, 4, kPanW / 2.0f - 1, kPanH - 4), kBrass);
    fillRoundedRect(img, 0, 0, kPanW, 6, 3, kBrassDark);
    return img;
}

// The beam in one tilt with the chains down to the pans; the tipped beams also carry the pans, because
// the pans' own controls are hidden while the balance is tipped.
Image beam(const ScaleLayout& at, Tilt tilt, int height) {
    Image img(1024, height);
    const float drop = tilt == Tilt::Level ? 0 : float(tilt == Tilt::Left ? kTipDrop : -kTipDrop);
    drawLine(img, {150, float(at.beamY) + drop}, {874, float(at.beamY) - drop}, 12, kBrassDark);
    drawLine(img, {150, float(at.beamY) + drop}, {874, float(at.beamY) - drop}, 6, kBrass);
    for (int p = 1; p <= WagaBalance::kPans; ++p) {
        const float cx = float(panCentre(p)), top = float(at.panTop + tipOffset(p, tilt));
        const float beamAt = float(at.beamY) + drop * (512 - cx) / 362.0f;
        drawLine(img, {cx - 40, top}, {cx, beamAt}, 2, kChain);
        drawLine(img, {cx + 40, top}, {cx, beamAt}, 2, kChain);
        if (tilt != Tilt::Level) img.draw(pan(), int(cx) - kPanW / 2, int(top));
    }
    fillCircle(img, 512, float(at.beamY), 14, kBrassDark);
    fillCircle(img, 512, float(at.beamY), 8, kBrass);
    return img;
}

Image backdrop(const ScaleLayout& at, int height) {
    Image back(1024, height);
    fillVerticalGradient(back, 0, height, argb(255, 44, 52, 64), argb(255, 18, 20, 26));
    fillRoundedRect(back, 500, float(at.beamY), 24, float(at.panTop + 70 - at.beamY), 6, kWoodDark);
    fillRoundedRect(back, 440, float(at.panTop + 64), 144, 18, 6, kWood);
    fillRoundedRect(back, 120, float(at.shelfTop + kFigureH - 4), 784, 26, 6, kWood);
    fillRoundedRect(back, 120, float(at.shelfTop + kFigureH + 18), 784, 6, 3, kWoodDark);
    return back;
}

void addPicture(ArtFolder& f, const std::string& name, int x, int y, const Image& picture, const std::string& keys = "") {
    f.beginGroup("<name=" + name + (keys.empty() ? "" : " " + keys) + ">");
    f.addLayer(name + ".png", "<" + name + ">", x, y, picture);
    f.endGroup();
}

// A push button; only the bar is ever disabled, so only it brings a disabled picture.
void addButton(ArtFolder& f, const std::string& name, int x, int y, const Image& normal, const Image& disabled = {}) {
    f.beginGroup("<button name=" + name + ">");
    f.addLayer(name + "_normal.png", "<normal>", x, y, normal);
    if (!disabled.empty()) f.addLayer(name + "_disabled.png", "<disabled>", x, y, disabled);
    f.endGroup();
}

ArtFolder scaleBoard(Demo& demo, int height) {
    const ScaleLayout at = layoutFor(height);
    ArtFolder f(1024, height);
    addPicture(f, "room", 0, 0, backdrop(at, height));
    // The tipped beams start hidden: the scale shows only the level one at the start.
    addPicture(f, "normal", 0, 0, beam(at, Tilt::Level, height));
    addPicture(f, "left", 0, 0, beam(at, Tilt::Left, height), "hide");
    addPicture(f, "right", 0, 0, beam(at, Tilt::Right, height), "hide");
    for (int p = 1; p <= WagaBalance::kPans; ++p)
        addButton(f, "scale" + std::to_string(p), panCentre(p) - kPanW / 2, at.panTop, pan());
    const struct {
        Tilt tilt;
        const char* prefix;
    } tilts[] = {{Tilt::Level, ""}, {Tilt::Left, "left"}, {Tilt::Right, "right"}};
    for (int k = 1; k <= WagaBalance::kFigures; ++k) {
        const Image picture = figure(k);
        addButton(f, std::to_string(k), shelfX(k), at.shelfTop, picture);
        for (const auto& t : tilts) {
            for (int p = 1; p <= WagaBalance::kPans; ++p) {
                const int top = at.panTop + tipOffset(p, t.tilt) - kFigureH + 8;
                addPicture(f, t.prefix + std::to_string(p) + "_" + std::to_string(k), panCentre(p) - kFigureW / 2, top,
                           picture);
            }
        }
    }
    addButton(f, "bar", 896, at.panTop - 10, paintPlate(demo, 110, 50, kInterfaceButton, u"Weigh"),
              paintPlate(demo, 110, 50, argb(255, 90, 94, 100), u"Weigh"));
    return f;
}

bool writeCursors(const std::filesystem::path& folder, const char* const (&files)[WagaBalance::kFigures]) {
    bool ok = true;
    for (int k = 1; k <= WagaBalance::kFigures; ++k) ok = writePng(folder / files[k - 1], figure(k)) && ok;
    return ok;
}

Pcm knock(float frequency, float seconds) {
    Pcm pcm = silence(seconds + 0.05f);
    addTone(pcm, 0, seconds, frequency, 0.6f, Envelope{0.001f, seconds / 3, 0.02f}, Wave::Triangle);
    return pcm;
}

Pcm creak() {
    Pcm pcm = silence(0.7f);
    for (int i = 0; i < 6; ++i)
        addTone(pcm, 0.1f * float(i), 0.12f, 180.0f + 25 * float(i), 0.3f, Envelope{0.01f, 0.05f, 0.03f}, Wave::Square);
    return pcm;
}

Pcm balanced() {
    Pcm pcm = silence(1.2f);
    addBell(pcm, 0, 1.0f, 659.25f, 0.45f);
    addBell(pcm, 0.18f, 1.0f, 987.77f, 0.45f);
    normalise(pcm, 0.8f);
    return pcm;
}

} // namespace

void writeBalance(Demo& demo) {
    demo.check(scaleBoard(demo, 768).write(demo.data("MG_R3_waga")));
    demo.check(scaleBoard(demo, 576).write(demo.data("MG_R3_waga_169")));
    demo.check(writeCursors(demo.data("MG_R3_waga"), RUV::Minigame::kCursorFiles));
    demo.check(writeCursors(demo.data("MG_R3_waga_169"), RUV::Minigame::kWideCursorFiles));
    int serial = 0x5B10;
    auto ogg = [&](const char* tag, const Pcm& pcm) {
        demo.check(writeOggVorbis(demo.data(std::string("Sounds/") + tag + ".ogg"), pcm, 0.3f, serial++));
    };
    ogg("waga_finito", balanced());
    ogg("waga_slope", creak());
    ogg("waga_button", knock(520, 0.12f));
    ogg("waga_butGlow", knock(880, 0.2f));
    ogg("waga_figCatch", knock(700, 0.08f));
    ogg("waga_figScale", knock(400, 0.1f));
    ogg("waga_figAway", knock(300, 0.1f));
}

BoardTexts balanceTexts() {
    std::string weights;
    for (int k = 1; k <= WagaBalance::kFigures; ++k)
        weights += (k == 1 ? "" : k == WagaBalance::kFigures ? " and " : ", ") + std::to_string(WagaBalance::weight(k));
    const WagaBalance::Weighing beams = WagaBalance().weigh();
    return {"<scale_1>Put a figure on every pan and press Weigh. Chalked under the shelf, lighthouse to owl: " +
                weights + ". The beams weigh " + std::to_string(beams.left) + " (left) and " +
                std::to_string(beams.right) + " (right).^\n",
            "[mg_r3_waga]\n<title>The Keeper's Balance^\n[/mg_r3_waga]\n\n"};
}
