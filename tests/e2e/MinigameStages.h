#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Playthrough.h"

namespace qfe2e {

// Opens a colour-code lock (the board whose layer list is in `folder`) the way a player does: gems
// dragged from the pool onto the holes of the current row, the markers read off the screen, and the
// next row filled with a combination that agrees with every marker seen so far. A failed last row
// clears the board and the search starts over. Returns an error text, empty once a row was all right.
std::string playCodeBoard(Session& s, const std::filesystem::path& folder);

// The demo's minigame steps as the player meets them after the talk on the pier, each played to its
// end and followed by the save file's step value moving past it. `mastermindLine` is the index of the
// story line that runs the colour-code lock; the steps follow it in the story's order, one stage per line.
std::vector<Stage> minigameStages(int mastermindLine);

// The pieces every minigame stage is made of.
// The board of `folder` is on screen once the first layer found by `key` (and `value`) shows its
// left edge; an error text otherwise.
std::string awaitBoard(Session& s, const std::filesystem::path& folder, const std::string& key,
                       const std::string& value = "");
// Closes the minigame interface's "help" or "dialog" box with its close button once the box is up.
std::string closeBox(Session& s, const std::string& pane);
// A minigame step played by `play`; it ends with the console's `ending` line (when given) and the
// position saved as `step`.
Stage minigameStage(const std::string& name, const std::function<std::string(Session&)>& play,
                    const std::string& ending, int step, std::chrono::seconds timeout);

} // namespace qfe2e
