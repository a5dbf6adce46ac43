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

// The language section of a board folder: its lower-cased base name without a "_169" ending.
std::string BoardSection(const std::string& folder);

// Whether a main argument names the art set `art` exactly, in one of the four forms a story line may
// use: with or without "Data/" in front, with or without "_169" at the end.
bool NamesArtSet(const std::string& mainArgument, const std::string& art);

} // namespace RUV::Minigame
