#include "StoryStages.h"

#include <functional>
#include <map>
#include <sstream>

#include "BalanceStages.h"
#include "DemoFiles.h"
#include "DialogRun.h"
#include "LayerSpots.h"
#include "MenuStages.h"
#include "MinigameStages.h"
#include "SaveFileBytes.h"
#include "SceneRun.h"
#include "ScreenMinigameStages.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;

const std::string kSavedLine = "-------- Saved line ";

// The step a story line runs: the key that opens it ("RunText" of "<RunText=storm Time=4000>").
std::string stepKey(const std::string& line) {
    const size_t open = line.find('<');
    if (open == std::string::npos) return {};
    const size_t end = line.find_first_of("= >", open + 1);
    return line.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
}

std::vector<std::string> storyLines(const std::string& story) {
    std::vector<std::string> lines;
    std::istringstream in(story);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The step value the game announced last on its console; -1 before any.
int lastAnnouncedStep(const std::string& output) {
    const size_t at = output.rfind(kSavedLine);
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + kSavedLine.size());
}

// The save file is whole and holds the step value the game announced last, which is at least `step`:
// quick command steps may already have moved it on.
std::string savedStepReached(Session& s, int step) {
    return pollUntil(
        [&]() -> std::string {
            const std::string bytes = readBytes(s.workDir / kSaveFile);
            if (bytes.size() != 92) return "the save file is " + std::to_string(bytes.size()) + " bytes long, not 92\n";
            const int stored = saveInt(bytes, 16), announced = lastAnnouncedStep(s.game.output());
            if (stored < step || stored != announced)
                return "the stored step value is " + std::to_string(stored) + " where the game announced " +
                       std::to_string(announced) + " and at least " + std::to_string(step) + " is due\n";
            return {};
        },
        10s);
}

// A command step: waited out, and a picture that waits for a click clicked away. `line` is its index.
// Before EndGame the saved place is overwritten by the end's at once; the end's stage checks that one.
Stage commandStage(const std::string& text, int line, bool endFollows) {
    Stage stage;
    stage.name = "story line " + std::to_string(line) + ": " + text;
    const bool waitsForClick = text.find("AllowClick") != std::string::npos && text.find("Time=") == std::string::npos;
    if (waitsForClick) {
        const std::string saved = kSavedLine + std::to_string(line + 1) + "!";
        stage.action = [saved](Session& s) {
            return pollUntil(
                [&]() -> std::string {
                    if (s.game.output().find(saved, s.consoleMark) != std::string::npos) return {};
                    s.click(512, 384);
                    return "the picture stayed after clicks\n";
                },
                30s);
        };
    }
    stage.consoleLines = {kSavedLine + std::to_string(line + 1) + "!"};
    if (!endFollows) stage.check = [line](Session& s) { return savedStepReached(s, line + 1); };
    stage.timeout = 30s;
    return stage;
}

Stage sceneStage(int line) {
    Stage stage;
    stage.name = "the search on the cliff and in the lamp room";
    stage.action = [](Session& s) { return playDemoScene(s, s.consoleMark); };
    stage.consoleLines = {"[DESTROY] destroying group: data/Lighthouse", kSavedLine + std::to_string(line + 1) + "!"};
    stage.check = [line](Session& s) { return savedStepReached(s, line + 1); };
    stage.timeout = 240s;
    return stage;
}

// The talk on the pier plays by itself; the player sees the keeper come in.
Stage dialogStage(int line) {
    Stage stage;
    stage.name = "the talk on the pier, the keeper's portrait and his whole line seen";
    stage.action = watchPierTalk;
    stage.consoleLines = {kSavedLine + std::to_string(line + 1) + "!"};
    stage.check = [line](Session& s) { return savedStepReached(s, line + 1); };
    stage.timeout = 60s;
    return stage;
}

// The last line returns to the menus, which keep the story as finished.
Stage endStage(const MenuLayout& layout) {
    Stage stage;
    stage.name = "the story's end returns to the start screen";
    stage.consoleLines = {kSavedLine + "1!", "PO WYJSCIU SAVE LOCATION: 1\n"};
    stage.pixels = screenShown(layout, "start");
    stage.check = [](Session& s) {
        return pollUntil(
            [&]() -> std::string {
                const std::string bytes = readBytes(s.workDir / kSaveFile);
                if (bytes.size() != 92) return "the save file is not 92 bytes long\n";
                return saveInt(bytes, 16) == 0 ? std::string() : "the stored step value is not 0 after the end\n";
            },
            10s);
    };
    stage.timeout = 30s;
    return stage;
}

// The lines that open a run of minigame steps, and the stages that play that run from there.
const std::map<std::string, std::function<std::vector<Stage>(int)>>& minigameRuns() {
    static const std::map<std::string, std::function<std::vector<Stage>(int)>> runs = {
        {"RunMastermind", minigameStages},
        {"RunSztaby", screenBoardStages},
        {"RunWaga", balanceAndSneakStages},
    };
    return runs;
}

} // namespace

std::vector<Stage> storyStages(const MenuLayout& layout, const std::string& story) {
    const std::vector<std::string> lines = storyLines(story);
    std::vector<Stage> stages;
    for (int i = 0; i < int(lines.size());) {
        const std::string key = stepKey(lines[size_t(i)]);
        if (const auto run = minigameRuns().find(key); run != minigameRuns().end()) {
            std::vector<Stage> played = run->second(i);
            // Quick command steps after a run move the saved place on at once: each minigame's place is
            // checked as reached, not as still held.
            for (size_t k = 0; k < played.size(); ++k)
                played[k].check = [step = i + int(k) + 1](Session& s) { return savedStepReached(s, step); };
            for (Stage& stage : played) stages.push_back(std::move(stage));
            i += int(played.size());
            continue;
        }
        if (key == "RunAdventure")
            stages.push_back(sceneStage(i));
        else if (key == "RunDialog")
            stages.push_back(dialogStage(i));
        else if (key == "EndGame")
            stages.push_back(endStage(layout));
        else
            stages.push_back(commandStage(lines[size_t(i)], i,
                                          i + 1 < int(lines.size()) && stepKey(lines[size_t(i) + 1]) == "EndGame"));
        ++i;
    }
    return stages;
}

std::string missingContentLines(const std::string& output) {
    static const char* const kSigns[] = {
        "[WARNING] No translation",
        "BGLoad failed",
        "cannot load",
        "error: ",
        "Screen folder not found",
        "Nie udalo sie zapisac",
        "not available in this build",
        "no board screen",
        "the board lacks the controls",
    };
    std::string problems;
    for (size_t begin = 0; begin < output.size();) {
        const size_t end = std::min(output.find('\n', begin), output.size());
        const std::string line = output.substr(begin, end - begin);
        for (const char* sign : kSigns)
            if (line.find(sign) != std::string::npos) {
                problems += "the console says: " + line + "\n";
                break;
            }
        begin = end + 1;
    }
    return problems;
}

std::vector<Stage> wholeDemoStages(const MenuLayout& layout, const std::filesystem::path& gameDir) {
    std::vector<Stage> stages = newProfileStages(layout);
    Stage begin;
    begin.name = "start/game begins the story at its first line";
    begin.action = [&layout](Session& s) { return clickControl(s, layout, "start", "game"); };
    begin.consoleLines = {"-------- Loaded line 0!"};
    stages.push_back(begin);
    for (Stage& stage : storyStages(layout, readBytes(gameDir / "Data" / "game.txt")))
        stages.push_back(std::move(stage));
    return stages;
}

} // namespace qfe2e
