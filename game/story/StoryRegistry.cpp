/*
 * Keeps the step table, which owns every item, and the minigame table, which only points into it.
 * registerStep drops minigame entries that point at an item before deleting that item.
 * registerGroups fills both tables in scene, minigame, dialog, command order.
 */
#include "game/story/StoryRegistry.h"

#include "ximage/ParamList.h"

namespace RUV {

StoryRegistry::StoryRegistry() = default;

StoryRegistry::~StoryRegistry() { clear(); }

void StoryRegistry::registerStep(const std::string& name, std::unique_ptr<IGameItem> item) {
    auto found = steps_.find(name);
    if (found != steps_.end()) {
        // The minigame table must not keep pointing at the item about to be deleted.
        for (auto entry = minigames_.begin(); entry != minigames_.end();) {
            // erase returns the following entry, so no entry is skipped while removing.
            entry = entry->second == found->second.get() ? minigames_.erase(entry) : std::next(entry);
        }
        steps_.erase(found);
    }
    // A null item only removes the name.
    if (item) steps_.emplace(name, std::move(item));
}

void StoryRegistry::registerMinigame(const std::string& bareName, std::unique_ptr<IGameItem> item) {
    IGameItem* shared = item.get();
    registerStep("Run" + bareName, std::move(item));
    // The pointer is taken before the move, because item is empty afterwards.
    if (shared) minigames_[bareName] = shared;
}

void StoryRegistry::registerGroups(GroupRegistration minigames) {
    registerScene();
    if (minigames) minigames(*this);
    registerDialog();
    registerCommands();
}

void StoryRegistry::clear() {
    minigames_.clear();
    steps_.clear();
}

IGameItem* StoryRegistry::find(const std::string& name) const {
    auto found = steps_.find(name);
    return found == steps_.end() ? nullptr : found->second.get();
}

std::vector<std::string> StoryRegistry::stepNames() const {
    std::vector<std::string> names;
    names.reserve(steps_.size());
    for (const auto& [name, item] : steps_) names.push_back(name);
    return names;
}

} // namespace RUV
