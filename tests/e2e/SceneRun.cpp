#include "SceneRun.h"

#include <thread>
#include <vector>

#include "LayerSpots.h"
#include "MinigameStages.h"
#include "ScreenMinigameStages.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;

std::string waitForLine(Session& s, const std::string& line, std::size_t& from, std::chrono::milliseconds timeout) {
    return pollUntil(
        [&]() -> std::string {
            const std::size_t at = s.game.output().find(line, from);
            if (at == std::string::npos) return "the console never showed \"" + line + "\"\n";
            from = at + line.size();
            return {};
        },
        timeout);
}

// Clicks each thing to find until the game answers with the "found" sound: a click while the scene
// is still fading in after a nested step is not taken.
std::string findAll(Session& s, const std::vector<LayerSpot>& targets) {
    for (const LayerSpot& target : targets) {
        bool found = false;
        for (int attempt = 0; attempt < 3 && !found; ++attempt) {
            const std::size_t from = s.game.output().size();
            if (!s.click(target.x(), target.y())) return "xdotool could not click " + target.value + "\n";
            found = s.game.waitForText("sound tag:tofind\n", 3s, from).has_value();
        }
        if (!found) return "a click on " + target.value + " never found it\n";
    }
    return {};
}

std::string clickOne(Session& s, const std::vector<LayerSpot>& found, const std::string& what) {
    if (found.empty()) return "the demo's layers have no " + what + "\n";
    if (!s.click(found.front().x(), found.front().y())) return "xdotool could not click " + what + "\n";
    std::this_thread::sleep_for(700ms);
    return {};
}

// Waits until the scene has drawn its first frame and its fade-in is over.
std::string waitForScene(Session& s, std::size_t& from) {
    std::string problem = waitForLine(s, "____psdPath before totalscreens etc: Lighthouse", from, 60s);
    if (problem.empty()) problem = waitForLine(s, "\n Interface load took:", from, 30s);
    if (problem.empty()) problem = waitForLine(s, "\nActivate duration:", from, 30s);
    if (problem.empty()) std::this_thread::sleep_for(1s);
    return problem;
}

} // namespace

std::string leaveDemoScene(Session& s, std::size_t from) {
    const std::filesystem::path data = s.workDir / "Data";
    if (std::string problem = waitForScene(s, from); !problem.empty()) return problem;
    if (std::string problem = clickOne(s, layerSpots(data / "Interface", "textarea", "menu"), "the menu button");
        !problem.empty())
        return problem;
    // The answer counts only once the popup has faded in; a slow machine takes its time.
    const std::vector<LayerSpot> yes = layerSpots(data / "Interface", "confirm", "yes");
    if (yes.empty()) return "the demo's layers have no popup's yes\n";
    if (std::string problem = awaitLayer(s, yes.front(), 1, yes.front().box.h / 2, "the popup's yes", 15s);
        !problem.empty())
        return problem;
    return clickOne(s, yes, "the popup's yes");
}

std::string playDemoScene(Session& s, std::size_t from) {
    const std::filesystem::path data = s.workDir / "Data";
    std::string problem = waitForScene(s, from);
    if (!problem.empty()) return problem;

    const std::vector<LayerSpot> cliff = layerSpots(data / "Lighthouse", "tofind");
    if (cliff.size() < 6) return "the cliff has fewer than six things to find\n";
    if (!(problem = findAll(s, cliff)).empty()) return problem;
    std::this_thread::sleep_for(500ms);
    // The key went into the bag: take it to the keyhole; the keeper's line then waits to be closed.
    if (!(problem = clickOne(s, layerSpots(data / "Interface", "itemarea", "1"), "the first bag slot")).empty())
        return problem;
    if (!(problem = clickOne(s, layerSpots(data / "Lighthouse", "object", "keyhole"), "the keyhole")).empty())
        return problem;
    if (!(problem = clickOne(s, layerSpots(data / "Interface", "hide", "dialog"), "the dialog's close button")).empty())
        return problem;
    if (!(problem = clickOne(s, layerSpots(data / "Lighthouse", "link", "stairs"), "the stairs")).empty())
        return problem;
    if (!(problem = waitForLine(s, "\n Activate 2 \n", from, 10s)).empty()) return "the stairs led nowhere: " + problem;
    std::this_thread::sleep_for(1500ms);

    // The chest's gem lock runs inside the scene, which is there again once the lock has opened.
    if (!(problem = clickOne(s, layerSpots(data / "Lamproom", "object", "chest"), "the chest")).empty()) return problem;
    if (!(problem = playCodeBoard(s, data / "mg_chest")).empty()) return "the chest's lock: " + problem;
    if (!(problem = waitForLine(s, "[DESTROY] destroying group: data/mg_chest\n", from, 20s)).empty()) return problem;
    const std::vector<LayerSpot> room = layerSpots(data / "Lamproom", "object", "room");
    if (room.empty()) return "the lamp room has no room layer\n";
    if (!(problem = awaitLayer(s, room.front(), 90, 300, "the lamp room after the chest", 20s)).empty()) return problem;
    // So does the grille behind the vent.
    if (!(problem = clickOne(s, layerSpots(data / "Lamproom", "object", "vent"), "the vent")).empty()) return problem;
    if (!(problem = playCellarGrille(s)).empty()) return "the grille behind the vent: " + problem;
    if (!(problem = awaitLayer(s, room.front(), 90, 300, "the lamp room after the grille", 20s)).empty()) return problem;

    if (!(problem = findAll(s, layerSpots(data / "Lamproom", "tofind"))).empty()) return problem;
    return waitForLine(s, "[DESTROY] destroying group: data/Lighthouse\n", from, 20s);
}

} // namespace qfe2e
