// Data/Interface: what the scene draws over its picture. The bottom bar holds the to-find list, the bag
// and the buttons; the leave-the-game popup, the keeper's dialog box and the help box fade in over the middle.
#include "Demo.h"
#include "InterfaceArt.h"
#include "Props.h"

#include "content/ArtFolder.h"
#include "content/Draw.h"

using namespace qfcontent;

namespace {

// The hint meter fills from the bottom as the hint charges.
Image hintBar() {
    Image img(24, 96);
    fillRoundedRect(img, 0.5f, 0.5f, 23, 95, 8, kInterfaceRim);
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

// "fx_found" and "fx_hint": the scene clones them over a found object or a hinted one. A particle
// template first (an emitter finds its templates among the animations loaded before it), then the
// emitters, which live long enough for a burst.
void addEffects(ArtFolder& f) {
    f.beginGroup("<xi=spark type=particle lifetime=700ms>");
    f.addLayer("spark.png", "<image>", 0, 0, spark());
    f.addLayer("spark_rise.png", "<vy=rand,-90,-30>", 0, 0, Image(1, 1));
    f.addLayer("spark_drift.png", "<vx=rand,-30,30>", 0, 0, Image(1, 1));
    f.addLayer("spark_fade.png", "<alpha anim=fadeout,700ms>", 0, 0, Image(1, 1));
    f.endGroup();
    f.beginGroup("<xi=fx_found lifetime=600ms>");
    f.addLayer("fx_found.png", "<emiter emit=spark speed=40 shape=o>", 0, 0, Image(1, 1));
    f.endGroup();
    // "fx_hint": a longer, denser shower over the object a hint points at.
    f.beginGroup("<xi=fx_hint lifetime=1200ms>");
    f.addLayer("fx_hint.png", "<emiter emit=spark speed=80 shape=o>", 0, 0, Image(1, 1));
    f.endGroup();
}

// A slot frame of the inventory: a darker well the item stands in.
Image slotWell(int size) {
    Image img(size, size);
    fillRoundedRect(img, 0.5f, 0.5f, float(size) - 1, float(size) - 1, 8, argb(255, 120, 104, 72));
    fillRoundedRect(img, 2.5f, 2.5f, float(size) - 5, float(size) - 5, 6, argb(255, 8, 16, 26));
    return img;
}

// A small arrow plate pointing left or right, for paging lists.
Image pagingArrow(bool right, Argb face) {
    Image img(28, 40);
    const float tip = right ? 24.0f : 4.0f, back = right ? 6.0f : 22.0f;
    fillPolygon(img, {{back, 4}, {tip, 20}, {back, 36}}, kInterfaceRim);
    fillPolygon(img, {{back + (right ? 2.5f : -2.5f), 10}, {tip + (right ? -5.0f : 5.0f), 20},
                      {back + (right ? 2.5f : -2.5f), 30}},
                face);
    return img;
}

// A chevron at the screen's edge that shows the view can scroll that way.
Image edgeArrow(int direction) {
    Image img(40, 40);
    std::vector<Point> shape;
    switch (direction) {
    case 1: shape = {{30, 4}, {8, 20}, {30, 36}}; break;
    case 3: shape = {{10, 4}, {32, 20}, {10, 36}}; break;
    case 2: shape = {{4, 10}, {20, 32}, {36, 10}}; break;
    default: shape = {{4, 30}, {20, 8}, {36, 30}}; break;
    }
    fillPolygon(img, shape, argb(200, 236, 214, 160));
    return img;
}

// The interface for a screen `height` pixels high. The bottom bar carries the to-find list, the bag
// (inventory) and the hint and menu buttons; the popup, the keeper's dialog box and the help box fade
// in over the middle; chevrons at the edges show where the view scrolls.
ArtFolder interfaceFolder(Demo& demo, int height) {
    ArtFolder f(1024, height);
    const Argb button = kInterfaceButton, pressed = kInterfacePressed;
    const int bar = height - 128, middle = height / 2 - 150;

    f.addLayer("tofind_bar.png", "<static tofind=down>", 0, bar, paintPanel(1024, 128));
    f.addLayer("tofind_title.png", "<textarea=tofind_title tofind>", 24, bar + 10, Image(150, 32));
    f.addLayer("counter.png", "<textarea=counter tofind>", 24, bar + 60, Image(150, 40));
    // Two columns: the longest names ("Polishing cloth", "Box of matches") need about 190 pixels.
    f.addLayer("tofind_list.png", "<textarea=tofindalt tofind columns=2 rows=3>", 176, bar + 14, Image(408, 102));

    // The bag sits in the same bar and never slides away; its slots page with the two arrows.
    f.addLayer("bag_title.png", "<textarea=inventory_title inventory locked>", 596, bar + 2, Image(204, 22));
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string name = "slot" + std::to_string(slot);
        f.addLayer(name + "_well.png", "<static inventory locked>", 616 + (slot - 1) * 58, bar + 30, slotWell(54));
        f.addLayer(name + ".png", "<itemarea=" + std::to_string(slot) + " inventory locked>", 616 + (slot - 1) * 58,
                   bar + 30, Image(54, 54));
    }
    f.addLayer("bag_back.png", "<scroll=back_inventory inventory locked>", 588, bar + 37, pagingArrow(false, button));
    f.addLayer("bag_back_pressed.png", "<scroll=back_inventory pressed inventory locked>", 588, bar + 37,
               pagingArrow(false, pressed));
    f.addLayer("bag_next.png", "<scroll=next_inventory inventory locked>", 788, bar + 37, pagingArrow(true, button));
    f.addLayer("bag_next_pressed.png", "<scroll=next_inventory pressed inventory locked>", 788, bar + 37,
               pagingArrow(true, pressed));

    f.addLayer("hint_bar.png", "<bar=up hint tofind>", 822, bar + 16, hintBar());
    f.addLayer("hint_button.png", "<button=hint tofind>", 852, bar + 10, paintPlate(demo, 150, 34, button, u""));
    f.addLayer("hint_button_pressed.png", "<button=hint pressed tofind>", 852, bar + 10, paintPlate(demo, 150, 34, pressed, u""));
    f.addLayer("hint_text.png", "<textarea=hint tofind>", 852, bar + 10, Image(150, 34));
    f.addLayer("menu_button.png", "<static tofind>", 852, bar + 48, paintPlate(demo, 150, 34, button, u"Menu"));
    f.addLayer("menu_text.png", "<textarea=menu tofind>", 852, bar + 48, Image(150, 34));
    f.addLayer("help_button.png", "<static tofind>", 852, bar + 86, paintPlate(demo, 150, 34, button, u"Help"));
    f.addLayer("help_text.png", "<textarea=help tofind>", 852, bar + 86, Image(150, 34));

    addLeavePopup(demo, f, middle);

    f.addLayer("dialog.png", "<static dialog=fade>", 162, 40, paintPanel(700, 190));
    f.addLayer("keeper.png", "<portait=keeper default dialog>", 178, 55, paintKeeperPortrait());
    f.addLayer("dialog_text.png", "<textarea=dialog dialog>", 340, 64, Image(500, 120));
    f.addLayer("dialog_back.png", "<scroll=back_dialog dialog>", 340, 186, pagingArrow(false, button));
    f.addLayer("dialog_next.png", "<scroll=next_dialog dialog>", 380, 186, pagingArrow(true, button));
    f.addLayer("dialog_close.png", "<button=close hide=dialog dialog>", 712, 184, paintPlate(demo, 130, 34, button, u"OK"));
    f.addLayer("dialog_close_pressed.png", "<button=close hide=dialog pressed dialog>", 712, 184,
               paintPlate(demo, 130, 34, pressed, u"OK"));

    // Two pages of help for the lighthouse, named by the help set its story line gives.
    f.addLayer("help_settings.png", "<pages=2 lang=helptext help>", 0, 0, Image(1, 1));
    f.addLayer("help.png", "<static help=fade>", 212, middle - 20, paintPanel(600, 300));
    f.addLayer("help_chapter.png", "<textarea=chapter help>", 242, middle - 6, Image(540, 30));
    f.addLayer("help_box.png", "<textarea=helptext help>", 242, middle + 30, Image(540, 166));
    f.addLayer("help_back.png", "<scroll=back_help help>", 242, middle + 226, pagingArrow(false, button));
    f.addLayer("help_next.png", "<scroll=next_help help>", 282, middle + 226, pagingArrow(true, button));
    f.addLayer("help_close.png", "<button=close hide=help help>", 652, middle + 224, paintPlate(demo, 130, 40, button, u"Close"));

    f.addLayer("arrow_left.png", "<arrow=left>", 4, height / 2 - 20, edgeArrow(1));
    f.addLayer("arrow_right.png", "<arrow=right>", 980, height / 2 - 20, edgeArrow(3));
    f.addLayer("arrow_up.png", "<arrow=up>", 492, 4, edgeArrow(4));
    f.addLayer("arrow_down.png", "<arrow=down>", 492, bar - 44, edgeArrow(2));
    addEffects(f);
    return f;
}

} // namespace

void writeSceneInterface(Demo& demo) {
    demo.check(interfaceFolder(demo, 768).write(demo.data("Interface")));
    // Scenes read the interface folder with "_169" appended in the wide display modes.
    demo.check(interfaceFolder(demo, 576).write(demo.data("Interface_169")));
}
