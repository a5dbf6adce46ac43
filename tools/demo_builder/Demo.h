#pragma once
#include <filesystem>
#include <string>

#include "content/FontFace.h"

// Shared state of one demo build: where the game's folder is and the faces the art is lettered with.
struct Demo {
    std::filesystem::path root;   // the game's working directory; everything goes below root/Data
    qfcontent::FontFace text;     // DejaVu Sans: menu labels, the game's fonts
    qfcontent::FontFace bold;     // DejaVu Sans Bold: titles painted into pictures
    int failures = 0;

    std::filesystem::path data(const std::string& relative) const { return root / "Data" / relative; }
    // Counts a failed write, so the builder can end with a non-zero status after writing what it could.
    void check(bool ok) { failures += ok ? 0 : 1; }
};

// Each part of the demo game, written below demo.root.
void writeLanguageFile(Demo& demo);
void writeStoryFiles(Demo& demo);
void writeFonts(Demo& demo);
void writeFixedPictures(Demo& demo);
void writeMenuScreens(Demo& demo);
void writeLighthouseScene(Demo& demo);
void writeLampRoomScene(Demo& demo);
void writeSceneInterface(Demo& demo);
void writePierDialog(Demo& demo);
void writeSoundsAndMusic(Demo& demo);
void writeMinigames(Demo& demo);
void writeSwitchBoards(Demo& demo);
// The minigames' language sections, written into Data/lang.txt with the rest.
std::string minigameLanguageText();
std::string switchBoardLanguageText();
// Texts a board adds to Data/lang.txt: entries of the [help] section and sections of its own.
struct BoardTexts {
    std::string help;
    std::string sections;
};
void writeMonitorDesk(Demo& demo);
BoardTexts monitorDeskTexts();
void writeSwordRows(Demo& demo);
BoardTexts swordRowsTexts();
void writeBalance(Demo& demo);
BoardTexts balanceTexts();
void writeSneaking(Demo& demo);
BoardTexts sneakingTexts();
void writeStoryProps(Demo& demo);
void writeKeyboard(Demo& demo);
