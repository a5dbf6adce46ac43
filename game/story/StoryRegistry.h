#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/IGameItem.h"

namespace RUV {

class ILoading;
class ISaveFormat;

// Maps the step names a story line may use to their items and plays story files step by step,
// saving the position after every step. The front end keeps two: one for `Data/startup.txt`,
// cleared once it has played, and the game's, which lives for the whole process. Main thread only.
//
// Filling a registry, in this order (the front end always registers all four groups):
//   registry.registerScene();                      // "RunAdventure", given the minigame table
//   RUV::Minigame::RegisterMinigames(registry);    // from game/minigame, above this library
//   registry.registerDialog();                     // "RunDialog"
//   registry.registerCommands();                   // the nine command steps
// or `registerGroups(&RUV::Minigame::RegisterMinigames)`, which does exactly that.
class StoryRegistry {
public:
    // The minigame library's registration function (it sits above this library, so it is passed in).
    using GroupRegistration = void (*)(StoryRegistry&);

    StoryRegistry();
    ~StoryRegistry();
    StoryRegistry(const StoryRegistry&) = delete;
    StoryRegistry& operator=(const StoryRegistry&) = delete;

    // Takes the item; a name already present loses (and deletes) its old item first.
    void registerStep(const std::string& name, std::unique_ptr<IGameItem> item);
    // A minigame under "Run" + `bareName` in the step table and under `bareName` in the minigame table.
    void registerMinigame(const std::string& bareName, std::unique_ptr<IGameItem> item);

    void registerScene();
    void registerDialog();
    void registerCommands();
    // Scene, minigames (when given), dialog, commands.
    void registerGroups(GroupRegistration minigames);

    // Receives the position after every step; nullptr detaches. Not owned.
    void attachSaveRecord(ISaveFormat* record) { saveRecord_ = record; }

    // Plays the story file and returns at its end or when the player leaves. `wide` selects the
    // "_169" art (display modes 2 and 3). Steps of kind 0 (scenes, dialogs, minigames) fade through
    // `loadingA`, every other step through `loadingB`.
    void run(const std::string& storyFile, bool wide, ILoading& loadingA, ILoading& loadingB);

    // Deletes every item and empties both tables.
    void clear();

    // The item registered under `name`, or nullptr.
    IGameItem* find(const std::string& name) const;
    // Bare minigame names to the items of the step table; scenes open minigames through it.
    MinigameTable& minigames() { return minigames_; }
    // Step names in the order a line's keys are matched against them.
    std::vector<std::string> stepNames() const;

private:
    std::map<std::string, std::unique_ptr<IGameItem>> steps_;  // byte order, "EndGame" .. "UnLoad"
    MinigameTable minigames_;
    ISaveFormat* saveRecord_ = nullptr;
};

} // namespace RUV
