#pragma once
#include <string>
#include <vector>

class ScreenManager;

namespace RUV {
class SceneInterface;
}

namespace RUV::Minigame {

// Whether the board screen at `folder` loaded and holds every control in `controls` (names after
// "<art>/"). When it does not, says so on the console, naming what is missing, so the minigame can
// skip itself and the story goes on: "[<tag>] <folder>: no board screen; skipping <what>" or
// "[<tag>] <folder>: the board lacks the controls <names>; skipping <what>".
bool BoardReady(ScreenManager& screens, const std::string& folder, const std::string& art,
                const std::vector<std::string>& controls, const char* tag, const char* what);

// "name1" ... "name<count>": the numbered controls of a board.
std::vector<std::string> NumberedControls(const std::string& name, int count);

// The interface's input step, then one update of the board with the pointer, and its drawing. While
// the interface has the pointer, a modal pane is open or the minigame keeps the player's hands off the
// board (`boardLocked`: solved, or playing a demonstration), the board sees the pointer nowhere and unpressed.
void UpdateBoardScreen(ScreenManager& screens, SceneInterface& interface, bool boardLocked = false);

} // namespace RUV::Minigame
