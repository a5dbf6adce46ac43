/*
 * Shared start and teardown helpers that forward to the global language table, the scene interface
 * and the sound manager, so every minigame loads and releases its texts, interface and sounds in
 * the same way.
 */
#include "game/minigame/MinigameRun.h"

#include <cstdio>

#include "game/LanguageTable.h"
#include "game/scene/SceneInterface.h"
#include "game/sound/SoundManager.h"
#include "ximage/ParamList.h"

namespace RUV::Minigame {

void LoadMinigameTexts(const std::string& section) {
    LanguageTable& table = GlobalLanguageTable();
    // The file is read before the section is loaded from it, and released only afterwards.
    table.readFile();
    table.loadSection(section);
    table.releaseFile();
}

void UnloadMinigameTexts(const std::string& section) { GlobalLanguageTable().unloadSection(section); }

const std::u16string& MinigameText(const std::string& section, const std::string& key) {
    return GlobalLanguageTable().lookup(section, key);
}

void LoadMinigameInterface(SceneInterface& interface, const IGameItem::StartArgs& args) {
    // Without a story line the help set is an empty string.
    const std::string helpSet = args.line ? args.line->get("Help") : std::string();
    interface.load(args.interface, args.character, args.chapterTitle, args.wide, helpSet, args.ownLoading);
}

void DestroyMinigameInterface(SceneInterface& interface) {
    interface.destroy();
    interface.setLeaveFlag(false);
}

void AdvanceMinigameSounds() { SoundManager::Instance().update(); }

void EndMinigameSounds(const std::string& group, bool announce) {
    SoundManager::Instance().stopAllWithFade();
    SoundManager::Instance().unregisterGroup(group);
    if (announce) std::printf("[DESTROY] destroying group: %s\n", group.c_str());
}

} // namespace RUV::Minigame
