#pragma once
#include <string>

#include "game/IGameItem.h"

namespace RUV {
class SceneInterface;
}

namespace RUV::Minigame {

// The start and destroy steps every minigame shares.

// Reads the language file, loads the minigame's section and releases the file text again.
void LoadMinigameTexts(const std::string& section);
void UnloadMinigameTexts(const std::string& section);
// A text of the minigame's section (a visible placeholder when missing).
const std::u16string& MinigameText(const std::string& section, const std::string& key);

// The interface over the board, with the character, chapter title, wide art and the line's help set.
void LoadMinigameInterface(SceneInterface& interface, const IGameItem::StartArgs& args);

// Destroys the interface and clears its leave flag: a later run that skips itself before it loads the
// interface must not report the leave answer of an earlier run.
void DestroyMinigameInterface(SceneInterface& interface);

// The first step of every minigame frame: the sound manager advances its fades and music switches, so
// a switch or fade asked for before the minigame, or during it, goes on while the minigame runs.
void AdvanceMinigameSounds();

// Stops every sound with the fade and unregisters the minigame's group; the minigames whose group is
// their folder also say which group went.
void EndMinigameSounds(const std::string& group, bool announce);

} // namespace RUV::Minigame
