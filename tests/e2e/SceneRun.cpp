#include "SceneRun.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "DialogRun.h"
#include "LayerSpots.h"
#include "MinigameStages.h"
#include "ScreenMinigameStages.h"
#include "TextShown.h"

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

// Clicks the first of `found` at its middle. A click the game answers with a line of its own (a sound
// played, a step started) waits for that line, so the next click goes to what the answer
// showed; without one the caller waits for what comes next.
std::string clickOne(Session& s, const std::vector<LayerSpot>& found, const std::string& what,
                     const std::string& answer = {}) {
    if (found.empty()) return "the demo's layers have no " + what + "\n";
    std::size_t from = s.game.output().size();
    if (!s.click(found.front().x(), found.front().y())) return "xdotool could not click " + what + "\n";
    if (answer.empty()) return {};
    if (std::string problem = waitForLine(s, answer, from, 10s); !problem.empty())
        return "the game did not answer a click on " + what + ": " + problem;
    return {};
}

// Polls until no screenshot shows the layer's own colour at (dx, dy) any more: a pane has moved away.
std::string awaitLayerGone(Session& s, const LayerSpot& layer, int dx, int dy, const std::string& what) {
    return pollUntil(
        [&]() {
            const auto shot = s.window.capture();
            return shot && !showsLayer(*shot, layer, dx, dy) ? std::string() : what + " is still to be seen\n";
        },
        10s);
}

// Waits until the scene has drawn its first frame and its fade-in is over.
std::string waitForScene(Session& s, std::size_t& from) {
    std::string problem = waitForLine(s, "____psdPath before totalscreens etc: Lighthouse", from, 60s);
    if (problem.empty()) problem = waitForLine(s, "\n Interface load took:", from, 30s);
    if (problem.empty()) problem = waitForLine(s, "\nActivate duration:", from, 30s);
    if (!problem.empty()) return problem;
    // The coast is the cliff's backdrop: once its own colours show in open sky, the fade-in is over.
    const std::vector<LayerSpot> coast = layerSpots(s.workDir / "Data" / "Lighthouse", "object", "coast");
    if (coast.empty()) return "the cliff has no coast layer\n";
    return awaitLayer(s, coast.front(), 700, 300, "the cliff after its fade-in", 20s);
}

// The names of the to-find list, drawn one to a cell of its grid, stay apart: none reaches the edge
// of its cell, where it would run into its neighbour or out of the list. An error text otherwise.
std::string toFindTextsApart(Session& s) {
    const std::filesystem::path folder = s.workDir / "Data" / "Interface";
    const std::vector<LayerSpot> lists = layerSpots(folder, "textarea", "tofindalt");
    std::vector<LayerSpot> bars = layerSpots(folder, "static");
    std::erase_if(bars, [](const LayerSpot& b) { return !b.params.has("tofind"); });
    if (lists.empty() || bars.empty()) return "the scene interface has no to-find grid over a bar\n";
    const LayerSpot &list = lists.front(), &bar = bars.front();
    const int columns = std::max(1, std::atoi(list.params.get("columns").c_str()));
    const int rows = std::max(1, std::atoi(list.params.get("rows").c_str()));
    const Box box = list.box;
    const int cellW = box.w / columns, cellH = box.h / rows;
    const auto shot = s.window.capture();
    if (!shot) return "no screenshot\n";
    const auto isText = [&](int x, int y) {
        return textPixel(shot->pixel(x, y), bar.colourAt(x - bar.box.x, y - bar.box.y));
    };
    int text = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) text += isText(x, y);
    if (text == 0) return "the to-find list shows no names\n";
    std::string problems;
    for (int row = 0; row < rows; ++row)
        for (int edge = 0; edge <= columns; ++edge) {
            const int x = std::min(box.x + edge * cellW, box.x + box.w - 1);
            for (int y = box.y + row * cellH; y < box.y + (row + 1) * cellH; ++y)
                if (isText(x, y) || isText(std::max(box.x, x - 1), y)) {
                    problems += "a name of the to-find list reaches the edge of its cell at (" + std::to_string(x) +
                                ", " + std::to_string(y) + ")\n";
                    break;
                }
        }
    return problems;
}

// The scene interface's captions drawn as text each show whole. The menu and help plates carry their
// words in their pictures, and the hint's word stays faint until the meter charges, so those two kinds
// are looked at by the content checks instead.
std::string captionsWhole(Session& s) {
    const std::filesystem::path folder = s.workDir / "Data" / "Interface";
    std::string problems;
    for (const char* caption : {"tofind_title", "counter"}) {
        const std::vector<LayerSpot> area = layerSpots(folder, "textarea", caption);
        if (area.empty()) return std::string("the scene interface has no ") + caption + " caption\n";
        problems +=
            awaitTextWhole(s, folder, area.front(), std::string("the ") + caption + " caption", TextAlign::Centred);
    }
    return problems;
}

} // namespace

std::string leaveDemoScene(Session& s, std::size_t from) {
    const std::filesystem::path data = s.workDir / "Data";
    if (std::string problem = waitForScene(s, from); !problem.empty()) return problem;
    if (std::string problem =
            clickOne(s, layerSpots(data / "Interface", "textarea", "menu"), "the menu button", "sound tag:click\n");
        !problem.empty())
        return problem;
    // The answer counts only once the popup has faded in; a slow machine takes its time.
    const std::vector<LayerSpot> yes = layerSpots(data / "Interface", "confirm", "yes");
    if (yes.empty()) return "the demo's layers have no popup's yes\n";
    if (std::string problem = awaitLayer(s, yes.front(), 1, yes.front().box.h / 2, "the popup's yes", 15s);
        !problem.empty())
        return problem;
    const std::vector<LayerSpot> question = layerSpots(data / "Interface", "textarea", "popup");
    if (question.empty()) return "the demo's layers have no popup text box\n";
    if (std::string problem =
            awaitTextWhole(s, data / "Interface", question.front(), "the popup's question", TextAlign::Left);
        !problem.empty())
        return problem;
    return clickOne(s, yes, "the popup's yes");
}

std::string playDemoScene(Session& s, std::size_t from) {
    const std::filesystem::path data = s.workDir / "Data";
    std::string problem = waitForScene(s, from);
    if (!problem.empty()) return problem;

    if (!(problem = toFindTextsApart(s)).empty()) return "on the cliff: " + problem;
    if (!(problem = captionsWhole(s)).empty()) return "on the cliff: " + problem;
    const std::vector<LayerSpot> cliff = layerSpots(data / "Lighthouse", "tofind");
    if (cliff.size() < 6) return "the cliff has fewer than six things to find\n";
    if (!(problem = findAll(s, cliff)).empty()) return problem;
    // The key went into the bag as it was found: take it to the keyhole, which opens the door and brings
    // up the keeper's line; the line waits to be closed.
    if (!(problem = clickOne(s, layerSpots(data / "Interface", "itemarea", "1"), "the first bag slot")).empty())
        return problem;
    if (!(problem = clickOne(s, layerSpots(data / "Lighthouse", "object", "keyhole"), "the keyhole")).empty())
        return problem;
    const std::vector<LayerSpot> close = layerSpots(data / "Interface", "hide", "dialog");
    if (close.empty()) return "the demo's layers have no dialog close button\n";
    const int closeX = close.front().box.w / 2, closeY = close.front().box.h / 2;
    if (!(problem = awaitLayer(s, close.front(), closeX, closeY, "the keeper's line", 15s)).empty()) return problem;
    const std::vector<LayerSpot> line = layerSpots(data / "Interface", "textarea", "dialog");
    if (line.empty()) return "the scene interface has no dialog text box\n";
    if (!(problem = awaitTextWhole(s, data / "Interface", line.front(), "the keeper's line", TextAlign::Left)).empty())
        return problem;
    if (!(problem = clickOne(s, close, "the dialog's close button", "sound tag:click\n")).empty()) return problem;
    if (!(problem = awaitLayerGone(s, close.front(), closeX, closeY, "the keeper's line")).empty()) return problem;
    if (!(problem = clickOne(s, layerSpots(data / "Lighthouse", "link", "stairs"), "the stairs")).empty())
        return problem;
    if (!(problem = waitForLine(s, "\n Activate 2 \n", from, 10s)).empty()) return "the stairs led nowhere: " + problem;
    const std::vector<LayerSpot> room = layerSpots(data / "Lamproom", "object", "room");
    if (room.empty()) return "the lamp room has no room layer\n";
    if (!(problem = awaitLayer(s, room.front(), 90, 300, "the lamp room", 20s)).empty()) return problem;
    if (!(problem = toFindTextsApart(s)).empty()) return "in the lamp room: " + problem;

    // The chest's gem lock runs inside the scene, which is there again once the lock has opened.
    if (!(problem = clickOne(s, layerSpots(data / "Lamproom", "object", "chest"), "the chest")).empty()) return problem;
    if (!(problem = playCodeBoard(s, data / "mg_chest")).empty()) return "the chest's lock: " + problem;
    if (!(problem = waitForLine(s, "[DESTROY] destroying group: data/mg_chest\n", from, 20s)).empty()) return problem;
    if (!(problem = awaitLayer(s, room.front(), 90, 300, "the lamp room after the chest", 20s)).empty()) return problem;
    // So does the grille behind the vent.
    if (!(problem = clickOne(s, layerSpots(data / "Lamproom", "object", "vent"), "the vent")).empty()) return problem;
    if (!(problem = playCellarGrille(s)).empty()) return "the grille behind the vent: " + problem;
    if (!(problem = awaitLayer(s, room.front(), 90, 300, "the lamp room after the grille", 20s)).empty())
        return problem;
    // The logbook brings back the talk on the pier, played inside the scene until it ends by itself.
    if (!(problem = clickOne(s, layerSpots(data / "Lamproom", "object", "logbook"), "the logbook")).empty())
        return problem;
    if (!(problem = watchPierTalk(s)).empty()) return "the logbook's talk: " + problem;
    if (!(problem = awaitLayer(s, room.front(), 90, 300, "the lamp room after the talk", 30s)).empty()) return problem;

    if (!(problem = findAll(s, layerSpots(data / "Lamproom", "tofind"))).empty()) return problem;
    return waitForLine(s, "[DESTROY] destroying group: data/Lighthouse\n", from, 20s);
}

} // namespace qfe2e
