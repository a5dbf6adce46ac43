#include "ScreenMinigameStages.h"

#include <string>

#include "LayerSpots.h"
#include "MinigameStages.h"
#include "game/minigame/MonitorCode.h"
#include "game/minigame/SafeCombination.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;
using Folder = std::filesystem::path;

// Presses key `name` of a keypad until it shows pressed in: a press that only stops a running
// demonstration is repeated, as a player who watched it would.
std::string pressKeyIn(Session& s, const Folder& folder, const std::string& name) {
    const std::optional<LayerSpot> up = controlLayer(folder, name, "normal"), in = controlLayer(folder, name, "disabled");
    if (!up || !in) return folder.filename().string() + " has no key " + name + "\n";
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!s.click(up->x(), up->y())) return "xdotool could not click\n";
        if (awaitLayer(s, *in, 10, in->box.h / 2, "key " + name + " pressed in", 3s).empty()) return {};
    }
    return "key " + name + " never stayed in\n";
}

// The combination from the help page, key by key; the door opens on the keys, which end the step.
std::string playSafe(Session& s) {
    const Folder folder = s.workDir / "Data" / "MG_R4_sejf";
    if (std::string problem = awaitBoard(s, folder, "name", "body"); !problem.empty()) return problem;
    if (std::string problem = closeBox(s, "help"); !problem.empty()) return problem;
    for (int key : RUV::Minigame::kSafeCombination)
        if (std::string problem = pressKeyIn(s, folder, std::to_string(key)); !problem.empty()) return problem;
    const std::optional<LayerSpot> keys = controlLayer(folder, "keys", "normal");
    if (!keys) return "the safe holds no keys\n";
    // The ring's upper shaft: the button takes clicks only on its picture's opaque pixels.
    const int dx = 60, dy = 24;
    if (std::string problem = awaitLayer(s, *keys, dx, dy, "the keys behind the door", 20s); !problem.empty())
        return problem;
    return s.click(keys->box.x + dx, keys->box.y + dy) ? std::string() : "xdotool could not click\n";
}

// The desk's code from its help page, then every camera switched off: Stop on each feed, the right
// arrow to the next. With none recording the desk ends the step.
std::string playCameraDesk(Session& s) {
    const Folder folder = s.workDir / "Data" / "MG_R4_monitor";
    if (std::string problem = awaitBoard(s, folder, "name", "desk"); !problem.empty()) return problem;
    if (std::string problem = closeBox(s, "help"); !problem.empty()) return problem;
    for (int key : RUV::Minigame::kMonitorCode)
        if (std::string problem = pressKeyIn(s, folder, std::to_string(key)); !problem.empty()) return problem;
    const std::optional<LayerSpot> stop = controlLayer(folder, "stop", "normal"), next = controlLayer(folder, "prawo", "normal");
    if (!stop || !next) return "the desk has no Stop or right arrow\n";
    for (int camera = 1; camera <= 4; ++camera) {
        const std::string feed = "frame" + std::to_string(camera), off = "stop" + std::to_string(camera);
        const std::optional<LayerSpot> view = controlLayer(folder, feed, feed), mark = controlLayer(folder, off, off);
        if (!view || !mark) return "the desk has no feed or mark for camera " + std::to_string(camera) + "\n";
        if (std::string problem = awaitLayer(s, *view, view->box.w / 2, view->box.h / 2, feed, 10s); !problem.empty())
            return problem;
        if (!s.click(stop->x(), stop->y())) return "xdotool could not click\n";
        // The last camera's mark may not be seen: the desk ends as soon as none records.
        if (camera == 4) break;
        if (std::string problem = awaitLayer(s, *mark, mark->box.w / 2, 4, off + " mark", 10s); !problem.empty())
            return problem;
        if (!s.click(next->x(), next->y())) return "xdotool could not click\n";
    }
    return {};
}

// The keeper's things, row by row; a point of each on the picture itself, because a button takes
// clicks only on its picture's opaque pixels.
struct KeeperThing {
    const char* screen;
    const char* object;
    int dx, dy;
};
constexpr KeeperThing kKeeperThings[] = {{"MG_R1_miecz", "miecz", 50, 115},
                                         {"MG_R1_moneta", "moneta", 50, 50},
                                         {"MG_R1_pierscien", "pierscien", 50, 20},
                                         {"MG_R1_klucz", "klucz", 50, 90}};

// Clicks thing `k` of a row once the row's screen shows it, until the game answers with its right- or
// wrong-pick sound: a click while the screen is still fading in is not taken.
std::string pickThing(Session& s, const KeeperThing& row, int k) {
    const std::string name = row.object + std::to_string(k);
    const std::optional<LayerSpot> thing = controlLayer(s.workDir / "Data" / row.screen, name, "normal");
    if (!thing) return std::string(row.screen) + " has no " + name + "\n";
    if (std::string problem = awaitLayer(s, *thing, row.dx, row.dy, name, 20s); !problem.empty()) return problem;
    const std::string answer = k == 1 ? "sound tag:dobry_miecz" : "sound tag:zly_miecz";
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::size_t from = s.game.output().size();
        if (!s.click(thing->box.x + row.dx, thing->box.y + row.dy)) return "xdotool could not click\n";
        if (s.game.waitForText(answer, 3s, from)) return {};
    }
    return "a click on " + name + " was never answered\n";
}

// The keeper's things: a wrong coin first, whose line sends the player back to the swords once it is
// closed; then the starred thing of every row, the key last.
std::string playKeeperThings(Session& s) {
    const Folder folder = s.workDir / "Data" / kKeeperThings[0].screen;
    if (std::string problem = awaitBoard(s, folder, "name", "table"); !problem.empty()) return problem;
    if (std::string problem = closeBox(s, "help"); !problem.empty()) return problem;
    const std::size_t from = s.game.output().size();
    for (const auto& [row, k] : {std::pair{0, 1}, {1, 2}})
        if (std::string problem = pickThing(s, kKeeperThings[row], k); !problem.empty()) return problem;
    if (std::string problem = closeBox(s, "dialog"); !problem.empty()) return problem;
    if (!s.game.waitForText("UPS!", 10s, from)) return "the wrong coin did not send the player back\n";
    for (const KeeperThing& row : kKeeperThings)
        if (std::string problem = pickThing(s, row, 1); !problem.empty()) return problem;
    return {};
}

} // namespace

std::string playCellarGrille(Session& s) {
    const Folder folder = s.workDir / "Data" / "MG_R1_sztaby";
    if (std::string problem = awaitBoard(s, folder, "name", "frame"); !problem.empty()) return problem;
    if (std::string problem = closeBox(s, "help"); !problem.empty()) return problem;
    for (const char* knob : {"1", "3", "4"}) {
        const std::optional<LayerSpot> spot = controlLayer(folder, knob, "normal");
        if (!spot) return std::string("the grille has no knob ") + knob + "\n";
        if (!s.click(spot->x(), spot->y())) return "xdotool could not click\n";
    }
    const std::optional<LayerSpot> window = controlLayer(folder, "door", "door");
    if (!window) return "the grille has no window behind it\n";
    if (std::string problem = awaitLayer(s, *window, window->box.w / 2, window->box.h - 40, "the open window", 20s);
        !problem.empty())
        return problem;
    return s.click(window->x(), window->y()) ? std::string() : "xdotool could not click\n";
}

std::vector<Stage> screenBoardStages(int grilleLine) {
    // The stored value names the line after the one completed.
    const int step = grilleLine + 1;
    return {
        minigameStage("the cellar grille: its help closed, knobs 1, 3 and 4 swing every bar, the window clicked",
                      playCellarGrille, "pdsPath sztaby: Data/MG_R1_sztaby", step, 120s),
        minigameStage("the safe opens to the combination its help tells, and the keys are taken", playSafe,
                      "Minigra - sejf", step + 1, 120s),
        minigameStage("the camera desk: its code typed, then every camera stopped one by one", playCameraDesk,
                      "Minigra - monitory", step + 2, 120s),
        minigameStage("the keeper's things: a wrong coin sends the player back, then the starred ones to the key",
                      playKeeperThings, ">>>>>>>>>>DESTROY>>>>>>>>>>>", step + 3, 150s),
    };
}

} // namespace qfe2e
