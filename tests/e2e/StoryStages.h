#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "MenuLayout.h"
#include "Playthrough.h"

namespace qfe2e {

// The demo's story as a player meets it once the start screen's "game" is clicked: one stage per
// line of `story` (the text of game.txt), in its order. Command steps are waited out (a picture that
// waits for a click gets one), the scene is searched, the talk on the pier watched, every minigame
// played to its end. After every line the save file must be 92 bytes and hold the step value the game
// announced; after EndGame the menus return to the start screen.
std::vector<Stage> storyStages(const MenuLayout& layout, const std::string& story);

// The demo as a new player plays it from the profile list: a profile made, the start screen's "game"
// clicked, then every line of `gameDir`'s story to its end back at the start screen.
std::vector<Stage> wholeDemoStages(const MenuLayout& layout, const std::filesystem::path& gameDir);

// Console lines that tell of something the demo should have and lacks: a text with no translation, a
// picture or layered image that did not load, a save that failed. An error text naming each one found
// in `output`, empty when there is none.
std::string missingContentLines(const std::string& output);

} // namespace qfe2e
