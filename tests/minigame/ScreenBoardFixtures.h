#pragma once
// Parts of the GUI boards the screen minigames are played on, written with the content library:
// push buttons with a normal and a disabled ("pressed in") picture, and named plain pictures.
#include <string>

#include "MinigameHarness.h"
#include "content/ArtFolder.h"
#include "game/IGameItem.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"

namespace mgtest {

// With a `link`, releasing the button goes to that sibling screen of the board.
void addButton(qfcontent::ArtFolder& f, const std::string& name, int x, int y, int w, int h, qfcontent::Argb colour,
               qfcontent::Argb disabled, const std::string& link = "");
void addPicture(qfcontent::ArtFolder& f, const std::string& name, int x, int y, const qfcontent::Image& image);

// Starts a fresh minigame with the main argument and runs a frame: it must print `line`, be finished
// at once and leave the story going on.
void expectSkipped(RUV::IGameItem& game, const std::string& main, bool wide, const std::string& line);

// Runs frames until the minigame's current board screen has faded in.
template <class Game> bool runUntilBoardShown(Game& game) {
    return runUntil(game, [&game] {
        const Screen* screen = game.screens()->current();
        return screen && screen->state() == Screen::Shown;
    });
}

} // namespace mgtest
