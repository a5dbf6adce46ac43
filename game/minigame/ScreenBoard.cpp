#include "game/minigame/ScreenBoard.h"

#include <cstdio>

#include "gui/ScreenManager.h"

namespace RUV::Minigame {

bool BoardReady(ScreenManager& screens, const std::string& folder, const std::string& art,
                const std::vector<std::string>& controls, const char* tag, const char* what) {
    Screen* screen = screens.load(folder);
    if (!screen || screen->controlCount() == 0) {
        std::printf("[%s] %s: no board screen; skipping %s\n", tag, folder.c_str(), what);
        return false;
    }
    std::string missing;
    for (const std::string& name : controls) {
        if (!screens.findControl(art + "/" + name)) missing += " " + name;
    }
    if (missing.empty()) return true;
    std::printf("[%s] %s: the board lacks the controls%s; skipping %s\n", tag, folder.c_str(), missing.c_str(), what);
    return false;
}

std::vector<std::string> NumberedControls(const std::string& name, int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back(name + std::to_string(k));
    return names;
}

} // namespace RUV::Minigame
