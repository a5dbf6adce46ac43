// quenfold-demo-builder <folder>: writes the demo game's Data tree into <folder>, which then serves
// as the game's working directory. Output depends on nothing but this program and the system font.
#include <cstdio>

#include "Demo.h"
#include "Icons.h"

namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: quenfold-demo-builder <output folder>\n");
        return 2;
    }
    Demo demo;
    demo.root = argv[1];
    if (!demo.text.open(std::string(kFontDir) + "DejaVuSans.ttf", 24) ||
        !demo.bold.open(std::string(kFontDir) + "DejaVuSans-Bold.ttf", 64)) {
        std::printf("the demo needs fonts-dejavu-core\n");
        return 1;
    }
    writeLanguageFile(demo);
    writeStoryFiles(demo);
    writeFonts(demo);
    writeFixedPictures(demo);
    writeMenuScreens(demo);
    writeLighthouseScene(demo);
    writeLampRoomScene(demo);
    writeSceneInterface(demo);
    writePierDialog(demo);
    writeSoundsAndMusic(demo);
    writeMinigames(demo);
    writeSwitchBoards(demo);
    writeMonitorDesk(demo);
    writeSwordRows(demo);
    writeBalance(demo);
    writeSneaking(demo);
    writeStoryProps(demo);
    writeKeyboard(demo);
    writeDesktopIcons(demo);
    if (demo.failures > 0) {
        std::printf("demo written with %d failed files to %s\n", demo.failures, demo.root.string().c_str());
        return 1;
    }
    std::printf("demo written to %s\n", demo.root.string().c_str());
    return 0;
}
