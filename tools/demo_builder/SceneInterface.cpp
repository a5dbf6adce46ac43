// Data/Interface: what the scene draws over its picture. The to-find bar slides up from the bottom,
// the leave-the-game popup and the keeper's dialog box fade in over the middle.
#include "Demo.h"
#include "Props.h"

#include "content/ArtFolder.h"
#include "content/Draw.h"

using namespace qfcontent;

namespace {

constexpr Argb kRim = argb(255, 236, 214, 160);
constexpr Argb kPanel = argb(230, 14, 26, 40);

Image panel(int w, int h) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 16, kRim);
    fillRoundedRect(img, 3.5f, 3.5f, float(w) - 7, float(h) - 7, 13, kPanel);
    return img;
}

Image plate(Demo& demo, int w, int h, Argb face, std::u16string_view caption) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, float(h) * 0.35f, kRim);
    fillRoundedRect(img, 2.5f, 2.5f, float(w) - 5, float(h) - 5, float(h) * 0.35f - 2, face);
    if (!caption.empty())
        drawText(img, demo.text, (w - measureText(demo.text, caption)) / 2, (h - demo.text.lineHeight()) / 2, caption,
                 kRim);
    return img;
}

// The hint meter fills from the bottom as the hint charges.
Image hintBar() {
    Image img(24, 96);
    fillRoundedRect(img, 0.5f, 0.5f, 23, 95, 8, kRim);
    fillRoundedRect(img, 3.5f, 3.5f, 17, 89, 6, argb(255, 255, 214, 96));
    return img;
}

// A soft four-pointed glint, the particle of the found effect.
Image spark() {
    Image img(16, 16);
    fillCircle(img, 8, 8, 6, argb(90, 255, 236, 160));
    fillPolygon(img, {{8, 0}, {9.5f, 6.5f}, {16, 8}, {9.5f, 9.5f}, {8, 16}, {6.5f, 9.5f}, {0, 8}, {6.5f, 6.5f}},
                argb(255, 255, 248, 200));
    return img;
}

// "fx_found": the scene clones it over a found object. A particle template first (an emitter finds its
// templates among the animations loaded before it), then the emitter, which lives long enough for a burst.
void addFoundEffect(ArtFolder& f) {
    f.beginGroup("<xi=spark type=particle lifetime=700ms>");
    f.addLayer("spark.png", "<image>", 0, 0, spark());
    f.addLayer("spark_rise.png", "<vy=rand,-90,-30>", 0, 0, Image(1, 1));
    f.addLayer("spark_drift.png", "<vx=rand,-30,30>", 0, 0, Image(1, 1));
    f.addLayer("spark_fade.png", "<alpha anim=fadeout,700ms>", 0, 0, Image(1, 1));
    f.endGroup();
    f.beginGroup("<xi=fx_found lifetime=600ms>");
    f.addLayer("fx_found.png", "<emiter emit=spark speed=40 shape=o>", 0, 0, Image(1, 1));
    f.endGroup();
}

// The interface for a screen `height` pixels high: the to-find bar at its bottom, the popup in its middle.
ArtFolder interfaceFolder(Demo& demo, int height) {
    ArtFolder f(1024, height);
    const Argb button = argb(255, 40, 98, 128), pressed = argb(255, 24, 64, 88);
    const int bar = height - 128, middle = height / 2 - 150;

    f.addLayer("tofind_bar.png", "<static tofind=down>", 0, bar, panel(1024, 128));
    f.addLayer("tofind_title.png", "<textarea=tofind_title tofind>", 24, bar + 10, Image(150, 32));
    f.addLayer("tofind_list.png", "<textarea=tofindalt tofind columns=3 rows=2>", 190, bar + 16, Image(600, 96));
    f.addLayer("counter.png", "<textarea=counter tofind>", 24, bar + 60, Image(150, 40));
    f.addLayer("hint_bar.png", "<bar=up hint tofind>", 812, bar + 16, hintBar());
    f.addLayer("hint_button.png", "<static tofind>", 846, bar + 16, plate(demo, 150, 40, button, u""));
    f.addLayer("hint_text.png", "<textarea=hint tofind>", 846, bar + 16, Image(150, 40));
    f.addLayer("menu_button.png", "<static tofind>", 846, bar + 68, plate(demo, 150, 40, button, u"Menu"));
    f.addLayer("menu_text.png", "<textarea=menu tofind>", 846, bar + 68, Image(150, 40));

    f.addLayer("popup.png", "<static popup=fade>", 262, middle, panel(500, 260));
    f.addLayer("popup_text.png", "<textarea=popup popup>", 292, middle + 26, Image(440, 120));
    f.addLayer("yes.png", "<confirm=yes popup>", 312, middle + 176, plate(demo, 180, 52, button, u"Yes"));
    f.addLayer("yes_pressed.png", "<confirm=yes pressed popup>", 312, middle + 176, plate(demo, 180, 52, pressed, u"Yes"));
    f.addLayer("no.png", "<confirm=no popup>", 532, middle + 176, plate(demo, 180, 52, button, u"No"));
    f.addLayer("no_pressed.png", "<confirm=no pressed popup>", 532, middle + 176, plate(demo, 180, 52, pressed, u"No"));

    f.addLayer("dialog.png", "<static dialog=fade>", 162, 40, panel(700, 190));
    f.addLayer("keeper.png", "<portait=keeper default dialog>", 178, 55, paintKeeperPortrait());
    f.addLayer("dialog_text.png", "<textarea=dialog dialog>", 340, 64, Image(500, 140));
    addFoundEffect(f);
    return f;
}

} // namespace

void writeSceneInterface(Demo& demo) {
    demo.check(interfaceFolder(demo, 768).write(demo.data("Interface")));
    // Scenes read the interface folder with "_169" appended in the wide display modes.
    demo.check(interfaceFolder(demo, 576).write(demo.data("Interface_169")));
}
