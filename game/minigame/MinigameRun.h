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

// Stops every sound with the fade and unregisters the minigame's group; the minigames whose group is
// their folder also say which group went.
void EndMinigameSounds(const std::string& group, bool announce);

} // namespace RUV::Minigame
