#include "SneakStages.h"

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "LayerSpots.h"
#include "MinigameStages.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;
using Folder = std::filesystem::path;
using Look = std::function<bool(const Screenshot&)>;

// The attempts a crossing gets; a loaded machine may now and then answer a click too late.
constexpr int kCrossings = 4;

// What the player watches on one board, found in its layer list.
struct SneakBoard {
    Folder folder;
    std::vector<LayerSpot> marks;        // the marks she steps to, in order (their normal pictures)
    std::vector<LayerSpot> standing;     // the same marks with her standing there (their disabled pictures)
    std::optional<LayerSpot> ground, calmSign, dangerSign, exit, stones;
    LayerSpot dialog;                    // the interface's dialog box, where a capture is told
};

std::optional<SneakBoard> readBoard(Session& s, const std::string& name) {
    SneakBoard board;
    board.folder = s.workDir / "Data" / name;
    for (int k = 1;; ++k) {
        const std::string mark = "Zelka" + std::to_string(k);
        std::optional<LayerSpot> normal = controlLayer(board.folder, mark, "normal"),
                                 disabled = controlLayer(board.folder, mark, "disabled");
        if (!normal || !disabled) break;
        board.marks.push_back(*normal);
        board.standing.push_back(*disabled);
    }
    board.ground = controlLayer(board.folder, "ground", "ground");
    board.calmSign = controlLayer(board.folder, "Kard_OK", "Kard_OK");
    board.dangerSign = controlLayer(board.folder, "Kard_BAD", "Kard_BAD");
    board.exit = controlLayer(board.folder, "end", "normal");
    // The falling stones, when the board has them: the picture of its layered image "r1".
    for (LayerSpot& spot : layerSpots(board.folder, "xi", "r1"))
        if (spot.params.has("image")) board.stones = spot;
    std::vector<LayerSpot> boxes = layerSpots(s.workDir / "Data" / "MinigameInterface", "static");
    std::erase_if(boxes, [](const LayerSpot& b) { return !b.params.has("dialog"); });
    if (board.marks.empty() || !board.ground || !board.calmSign || !board.dangerSign || !board.exit || boxes.empty()) return std::nullopt;
    board.dialog = boxes.front();
    return board;
}

// A sign is read by its plate, left of its picture.
bool showsSign(const Screenshot& shot, const LayerSpot& sign) { return showsLayer(shot, sign, 10, sign.box.h / 2); }
// Caught: the dialog box is up over this board (the next step's help box looks the same).
bool caught(const Screenshot& shot, const SneakBoard& board) {
    return showsLayer(shot, board.dialog, 2, board.dialog.box.h / 2) &&
           showsLayer(shot, *board.ground, 2, board.ground->box.h / 2);
}

// Waits for the danger to pass: `danger` seen, then `calm`. Right after that turn the calm lasts
// longest, so a click made then lands well inside it.
std::string awaitTurnToCalm(Session& s, const Look& danger, const Look& calm, const std::string& what) {
    bool seenDanger = false;
    return pollUntil(
        [&]() -> std::string {
            const auto shot = s.window.capture();
            if (!shot) return "no screenshot\n";
            if (danger(*shot)) {
                seenDanger = true;
            } else if (seenDanger && calm(*shot)) {
                return {};
            }
            return what + " never turned calm\n";
        },
        30s);
}

enum class Outcome { Done, Caught, Missed };

// After a click: `done` shows, or the dialog box tells she was caught, or neither (the click was lost).
// What a capture hides may vanish before its box has faded in, so a finish is looked at once more.
Outcome awaitOutcome(Session& s, const SneakBoard& board, const Look& done) {
    Outcome outcome = Outcome::Missed;
    pollUntil(
        [&]() -> std::string {
            const auto shot = s.window.capture();
            if (shot && done(*shot)) outcome = Outcome::Done;
            if (shot && caught(*shot, board)) outcome = Outcome::Caught;
            return outcome == Outcome::Missed ? "waiting\n" : std::string();
        },
        4s);
    if (outcome == Outcome::Done) {
        std::this_thread::sleep_for(700ms);
        const auto shot = s.window.capture();
        if (shot && caught(*shot, board)) outcome = Outcome::Caught;
    }
    return outcome;
}

// One try at crossing: Done when she went out, Caught when she must start over, Missed when the game
// never answered.
Outcome crossOnce(Session& s, const SneakBoard& board, std::string& problem) {
    const Look danger = [&](const Screenshot& shot) { return showsSign(shot, *board.dangerSign); };
    const Look calm = [&](const Screenshot& shot) { return showsSign(shot, *board.calmSign); };
    for (std::size_t k = 0; k < board.marks.size(); ++k) {
        if (problem = awaitTurnToCalm(s, danger, calm, "the danger sign"); !problem.empty()) return Outcome::Missed;
        if (!s.click(board.marks[k].x(), board.marks[k].y())) {
            problem = "xdotool could not click\n";
            return Outcome::Missed;
        }
        // Her cloak, below the pointer that rests on the mark.
        const LayerSpot& there = board.standing[k];
        const Outcome step = awaitOutcome(s, board, [&](const Screenshot& shot) {
            return showsLayer(shot, there, there.box.w / 2, there.box.h - 20);
        });
        if (step != Outcome::Done) return step;
    }
    // From the last mark she walks to the way out by herself.
    const LayerSpot& exit = *board.exit;
    // The door's foot: the pointer will rest on its middle.
    const int footX = exit.box.w / 2, footY = exit.box.h - 16;
    if (problem = awaitLayer(s, exit, footX, footY, "the way out", 20s); !problem.empty())
        return Outcome::Missed;
    if (board.stones) {
        const LayerSpot& stones = *board.stones;
        const Look falling = [&](const Screenshot& shot) {
            return showsLayer(shot, stones, stones.box.w / 2, stones.box.h / 2);
        };
        const Look still = [&](const Screenshot& shot) { return !falling(shot); };
        if (problem = awaitTurnToCalm(s, falling, still, "the falling stones"); !problem.empty()) return Outcome::Missed;
    }
    if (!s.click(exit.x(), exit.y())) {
        problem = "xdotool could not click\n";
        return Outcome::Missed;
    }
    return awaitOutcome(s, board, [&](const Screenshot& shot) { return !showsLayer(shot, exit, footX, footY); });
}

// Crosses the board `name` after closing the pane (`intro`) it opens with; a capture's line is closed
// and the crossing starts over.
std::function<std::string(Session&)> crossing(const std::string& name, const std::string& intro) {
    return [=](Session& s) -> std::string {
        const std::optional<SneakBoard> board = readBoard(s, name);
        if (!board) return name + " lacks a mark, a danger sign or the way out\n";
        if (std::string problem = awaitBoard(s, board->folder, "name", "ground"); !problem.empty()) return problem;
        if (std::string problem = closeBox(s, intro); !problem.empty()) return problem;
        for (int attempt = 0; attempt < kCrossings; ++attempt) {
            std::string problem;
            const Outcome outcome = crossOnce(s, *board, problem);
            if (!problem.empty()) return problem;
            if (outcome == Outcome::Done) return {};
            if (outcome == Outcome::Caught) {
                if (problem = closeBox(s, "dialog"); !problem.empty()) return problem;
                // Caught, she is back at the start once the board has come back.
                if (problem = awaitBoard(s, board->folder, "name", "ground"); !problem.empty()) return problem;
            }
        }
        return "she never got across " + name + "\n";
    };
}

} // namespace

std::vector<Stage> sneakStages(int yardLine) {
    // The stored value names the line after the one completed.
    return {
        minigameStage("the watchman's yard: its intro line closed, crossed while his back is turned",
                      crossing("MG_R1_skr1", "dialog"), "sound tag:skradanie_koniec", yardLine + 1, 180s),
        minigameStage("the stone passage: its help closed, crossed while the stones rest",
                      crossing("MG_R4_kam1", "help"), "sound tag:skradanie_koniec", yardLine + 2, 180s),
    };
}

} // namespace qfe2e
