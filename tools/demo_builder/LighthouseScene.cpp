// The hidden-object scene's first screen, Data/Lighthouse: the storm has scattered the keeper's things
// over the cliff. The brass key among them opens the tower door; through it the stairs lead up to the
// lamp room (LampRoomScene.cpp).
#include "Demo.h"
#include "Props.h"
#include "SceneMarks.h"
#include "Scenery.h"

#include "content/ArtFolder.h"
#include "content/Draw.h"

using namespace qfcontent;

namespace {

struct Findable {
    const char* name;
    Image (*paint)();
    int x, y;
};

Image paintAnchor() {
    Image img(44, 52);
    const Argb iron = argb(255, 60, 66, 76), shine = argb(255, 120, 130, 146);
    fillShape(img, 0, 0, 44, 52, subtract(circle(22, 7, 6), circle(22, 7, 3)), iron);
    drawLine(img, {22, 12}, {22, 46}, 5, iron);
    drawLine(img, {12, 20}, {32, 20}, 4, iron);
    // The arms: the lower half of a ring.
    fillShape(img, 0, 0, 44, 52, subtract(subtract(circle(22, 30, 19), circle(22, 30, 15)), roundedRect(0, 0, 44, 30, 0)),
              iron);
    drawLine(img, {21, 14}, {21, 44}, 1.5f, shine);
    return img;
}

// Everything stays above y 640, where the interface's to-find bar lies.
const Findable kFindables[] = {
    {"shell", paintShell, 214, 586},   {"key", paintKey, 86, 468},           {"bell", paintBell, 222, 322},
    {"oilcan", paintOilCan, 352, 508}, {"starfish", paintStarfish, 786, 566}, {"anchor", paintAnchor, 560, 520},
};

Image sceneBackground() {
    Image img = paintCoast(1024, 768, 5, CoastLook{true, 0.0f});
    // A rock in the sea for the starfish to sit on.
    fillShape(img, 700, 560, 900, 680, ellipse(808, 618, 86, 34), argb(255, 44, 40, 48));
    fillShape(img, 700, 560, 900, 680, ellipse(800, 608, 70, 22), argb(255, 70, 64, 72));
    return img;
}

Image openDoorway() {
    Image img(40, 64);
    fillRoundedRect(img, 0, 0, 40, 64, 6, argb(255, 16, 14, 20));
    fillRoundedRect(img, 6, 10, 28, 54, 4, argb(255, 232, 196, 110));  // lamplight on the stairs
    return img;
}

Image keyhole() {
    Image img(16, 22);
    fillRoundedRect(img, 0, 0, 16, 22, 4, argb(255, 150, 108, 34));
    fillCircle(img, 8, 8, 3.5f, argb(255, 20, 16, 12));
    fillPolygon(img, {{6, 9}, {10, 9}, {11, 18}, {5, 18}}, argb(255, 20, 16, 12));
    return img;
}

} // namespace

void writeLighthouseScene(Demo& demo) {
    ArtFolder f(1024, 768);
    const Image coast = sceneBackground();
    // Locked: drawn, never found or clicked.
    f.addLayer("coast.png", "<object=coast locked>", 0, 0, coast);
    // The tower door, cut from the painting: locked, it answers a click with the keeper's line. The
    // keyhole on it takes the brass key; then the door stands open and the stairs (a link) lead up.
    f.addLayer("door.png", "<object=door locked textlock=door,keeper>", 144, 302, coast.crop(144, 302, 40, 64));
    f.addLayer("doorway.png", "<object=doorway locked hidden>", 144, 302, openDoorway());
    f.addLayer("keyhole.png", "<object=keyhole use=key hide=door,keyhole show=doorway present=stairs text=opened,keeper>",
               156, 326, keyhole());
    f.addLayer("stairs.png", "<link=stairs target=data/Lamproom locked>", 144, 302, openDoorway());
    // A shed the storm nailed shut: it only ever answers.
    Image shed(90, 70);
    fillRoundedRect(shed, 0, 14, 90, 56, 3, argb(255, 92, 62, 44));
    fillPolygon(shed, {{-4, 18}, {45, 0}, {94, 18}}, argb(255, 64, 40, 30));
    drawLine(shed, {8, 30}, {82, 58}, 5, argb(255, 150, 120, 84));
    f.addLayer("shed.png", "<object=shed locked textlock=shed,keeper,shed2,keeper>", 900, 420, shed);
    // A gull beats its wings while it crosses the sky along the path "gull flight", entering at the left
    // edge and leaving at the right one before it starts over.
    f.beginGroup("<xi=gull speed=6>");
    for (int frame = 0; frame < 3; ++frame)
        f.addLayer("gull_" + std::to_string(frame) + ".png", "<frame>", -80, 150, paintGull(frame));
    f.addLayer("gull_3.png", "<frame>", -80, 150, paintGull(1));
    f.addLayer("gull_route.png", "<path=\"gull flight\" time=20s onend=restart>", 0, 0, Image(1, 1));
    f.endGroup();
    for (const Findable& thing : kFindables) addFindable(f, thing.name, thing.paint(), thing.x, thing.y);
    // The key goes into the bag when it is found.
    f.addLayer("key_item.png", "<inv for=key>", 0, 0, paintKey());
    // Fires once nothing is left to find on either screen and ends the scene; it draws nothing.
    f.addLayer("finish.png", "<actions=finish start=all_collected endscene>", 0, 0, Image(1, 1));
    ArtPath flight{"gull flight", {{false, {{-80, 160, 300, 90, -80, 160}, {560, 140, 800, 150, 420, 120},
                                            ArtPathPoint::corner(1100, 120)}}}};
    f.addPath(flight);
    demo.check(f.write(demo.data("Lighthouse")));
}
