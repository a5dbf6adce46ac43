#pragma once
#include <string>

namespace RUV::Minigame {

// Where a minigame's board art lives and which language section holds its texts.
struct BoardFolder {
    std::string folder;  // "data/" prefixed; "_169" appended for the wide art
    std::string section; // the lower-cased base name, without "_169"
};

// The folder rules of the minigames that resolve their main argument (all but the draughts pair,
// which use it unchanged).
BoardFolder ResolveBoardFolder(const std::string& mainArgument, bool wide);

} // namespace RUV::Minigame
