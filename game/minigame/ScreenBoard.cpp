/*
 * Shared helpers for board minigames: BoardReady checks a loaded board screen for its controls
 * before play, NumberedControls builds the numbered name lists it checks, and UpdateBoardScreen
 * runs the screen's update and drawing each frame.
 */
#include "game/minigame/ScreenBoard.h"

#include <cstdio>

#include "engine/platform/Input.h"
#include "game/scene/SceneInterface.h"
#include "gui/ScreenManager.h"

namespace RUV::Minigame {

bool BoardReady(ScreenManager& screens, const std::string& folder, const std::string& art,
                const std::vector<std::string>& controls, const char* tag, const char* what) {
    Screen* screen = screens.load(folder);
    // A screen that loads with no controls is treated like one that failed to load.
    if (!screen || screen->controlCount() == 0) {
        std::printf("[%s] %s: no board screen; skipping %s\n", tag, folder.c_str(), what);
        return false;
    }
    std::string missing;
    // Every absent control is collected, each after a space, so one message names them all; a
    // missing "demo3" adds " demo3", which prints straight after "controls".
    for (const std::string& name : controls) {
        if (!screens.findControl(art + "/" + name)) missing += " " + name;
    }
    if (missing.empty()) return true;
    std::printf("[%s] %s: the board lacks the controls%s; skipping %s\n", tag, folder.c_str(), missing.c_str(), what);
    return false;
}

// A count of zero or less yields an empty list; ("demo", 3) gives demo1, demo2, demo3.
std::vector<std::string> NumberedControls(const std::string& name, int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back(name + std::to_string(k));
    return names;
}

void UpdateBoardScreen(ScreenManager& screens, SceneInterface& interface, bool boardLocked) {
    // The input step runs every frame, whatever else keeps the pointer off the board.
    const bool overInterface = interface.overInterface();
    if (boardLocked || overInterface || interface.modalOpen()) {
        // The update and drawing still run each frame; only the pointer is replaced by (-1, -1)
        // with no buttons.
        screens.update(-1.0f, -1.0f, 0);
    } else {
        screens.update(Kest3::MouseX(0), Kest3::MouseY(0), Kest3::MouseButtons(0));
    }
    screens.draw();
}

} // namespace RUV::Minigame
