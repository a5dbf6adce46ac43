#include "ScreenMinigameStages.h"

#include <string>

#include "LayerSpots.h"
#include "MinigameStages.h"
#include "game/minigame/SafeCombination.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;
using Folder = std::filesystem::path;

// The layer of control `name` in `folder` that carries `key` (its normal or its pressed-in picture).
std::optional<LayerSpot> controlLayer(const Folder& folder, const std::string& name, const std::string& key) {
    for (LayerSpot& spot : layerSpots(folder, "name", name))
        if (spot.params.has(key)) return spot;
    return std::nullopt;
}

// The knobs 1, 3 and 4 swing every bar of the grille out of the way; the window behind then opens
// and a click on it ends the step.
std::string playGrille(Session& s) {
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

// Presses one key of the safe until it shows pressed in: a press that only stops a running
// demonstration is repeated, as a player who watched it would.
std::string pressSafeKey(Session& s, const Folder& folder, int key) {
    const std::string name = std::to_string(key);
    const std::optional<LayerSpot> up = controlLayer(folder, name, "normal"), in = controlLayer(folder, name, "disabled");
    if (!up || !in) return "the safe has no key " + name + "\n";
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
        if (std::string problem = pressSafeKey(s, folder, key); !problem.empty()) return problem;
    const std::optional<LayerSpot> keys = controlLayer(folder, "keys", "normal");
    if (!keys) return "the safe holds no keys\n";
    // The ring's upper shaft: the button takes clicks only on its picture's opaque pixels.
    const int dx = 60, dy = 24;
    if (std::string problem = awaitLayer(s, *keys, dx, dy, "the keys behind the door", 20s); !problem.empty())
        return problem;
    return s.click(keys->box.x + dx, keys->box.y + dy) ? std::string() : "xdotool could not click\n";
}

} // namespace

std::vector<Stage> switchBoardStages(int grilleLine) {
    // The stored value names the line after the one completed.
    const int step = grilleLine + 1;
    return {
        minigameStage("the cellar grille: its help closed, knobs 1, 3 and 4 swing every bar, the window clicked",
                      playGrille, "pdsPath sztaby: Data/MG_R1_sztaby", step, 120s),
        minigameStage("the safe opens to the combination its help tells, and the keys are taken", playSafe,
                      "Minigra - sejf", step + 1, 120s),
    };
}

} // namespace qfe2e
