// The hidden-object scene Data/Lighthouse: the storm has scattered the keeper's things over the cliff.
#include "Demo.h"
#include "Props.h"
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

// Everything stays above y 640, where the interface's to-find bar lies.
const Findable kFindables[] = {
    {"shell", paintShell, 214, 586},
    {"key", paintKey, 86, 468},
    {"bell", paintBell, 222, 322},
    {"oilcan", paintOilCan, 352, 508},
    {"starfish", paintStarfish, 786, 566},
};

Image sceneBackground() {
    Image img = paintCoast(1024, 768, 5, CoastLook{true, 0.0f});
    // A rock in the sea for the starfish to sit on.
    fillShape(img, 700, 560, 900, 680, ellipse(808, 618, 86, 34), argb(255, 44, 40, 48));
    fillShape(img, 700, 560, 900, 680, ellipse(800, 608, 70, 22), argb(255, 70, 64, 72));
    return img;
}

} // namespace

void writeLighthouseScene(Demo& demo) {
    ArtFolder f(1024, 768);
    const Image coast = sceneBackground();
    // Locked: drawn, never found or clicked.
    f.addLayer("coast.png", "<object=coast locked>", 0, 0, coast);
    // The tower's door, cut from the painting: clicking it, locked, makes the keeper say it is stuck.
    f.addLayer("door.png", "<object=door locked textlock=door,keeper>", 144, 302, coast.crop(144, 302, 40, 64));
    // A gull beats its wings while it crosses the sky along the path "gull flight", entering at the left
    // edge and leaving at the right one before it starts over.
    f.beginGroup("<xi=gull speed=6>");
    for (int frame = 0; frame < 3; ++frame)
        f.addLayer("gull_" + std::to_string(frame) + ".png", "<frame>", -80, 150, paintGull(frame));
    f.addLayer("gull_3.png", "<frame>", -80, 150, paintGull(1));
    f.addLayer("gull_route.png", "<path=\"gull flight\" time=20s onend=restart>", 0, 0, Image(1, 1));
    f.endGroup();
    for (const Findable& thing : kFindables) {
        Image picture = thing.paint();
        f.addLayer(std::string(thing.name) + ".png", std::string("<tofind=") + thing.name + ">", thing.x, thing.y,
                   picture);
    }
    // Fires once the list is empty and ends the scene; it draws nothing.
    f.addLayer("finish.png", "<actions=finish start=all_collected endscene>", 0, 0, Image(1, 1));
    ArtPath flight{"gull flight", {{false, {{-80, 160, 300, 90, -80, 160}, {560, 140, 800, 150, 420, 120},
                                            ArtPathPoint::corner(1100, 120)}}}};
    f.addPath(flight);
    demo.check(f.write(demo.data("Lighthouse")));
}
