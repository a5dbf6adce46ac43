#include "MinigameStages.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "DemoFiles.h"
#include "LayerSpots.h"
#include "SaveFileBytes.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;
using Folder = std::filesystem::path;

int number(const std::string& text) { return std::atoi(text.c_str()); }

std::string storedStepIs(Session& s, int32_t want) {
    return pollUntil(
        [&]() -> std::string {
            const int32_t stored = saveInt(readBytes(s.workDir / kSaveFile), 16);
            return stored == want ? std::string()
                                  : "the stored step value is " + std::to_string(stored) + ", not " +
                                        std::to_string(want) + "\n";
        },
        10s);
}

// Waits for `line` on the console after `from` and moves `from` past it.
std::string awaitLine(Session& s, const std::string& line, std::size_t& from, std::chrono::milliseconds timeout) {
    const auto end = s.game.waitForText(line, timeout, from);
    if (!end) return "the console never showed \"" + line + "\"\n";
    from = *end;
    return {};
}

} // namespace

// The board is on screen once the layer's left edge shows (two pixels in, halfway down).
std::string awaitBoard(Session& s, const Folder& folder, const std::string& key, const std::string& value) {
    const std::vector<LayerSpot> found = layerSpots(folder, key, value);
    if (found.empty()) return folder.filename().string() + " has no layer " + key + "\n";
    return awaitLayer(s, found.front(), 2, found.front().box.h / 2, folder.filename().string() + "'s board", 60s);
}

namespace {

// ---- the interface over every minigame ----

Folder minigameInterface(Session& s) { return s.workDir / "Data" / "MinigameInterface"; }

} // namespace

// Closes the interface's help or dialog box with its close button once the box is up.
std::string closeBox(Session& s, const std::string& pane) {
    const Folder folder = minigameInterface(s);
    std::vector<LayerSpot> boxes = layerSpots(folder, "static");
    std::erase_if(boxes, [&](const LayerSpot& b) { return !b.params.has(pane); });
    const std::vector<LayerSpot> buttons = layerSpots(folder, "hide", pane);
    if (boxes.empty() || buttons.empty()) return "the minigame interface has no " + pane + " box with a close button\n";
    const LayerSpot& box = boxes.front();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (std::string problem = awaitLayer(s, box, 2, box.box.h / 2, "the " + pane + " box", 20s); !problem.empty())
            return problem;
        if (!s.click(buttons.front().x(), buttons.front().y())) return "xdotool could not click\n";
        const std::string gone = pollUntil(
            [&]() {
                const auto shot = s.window.capture();
                return shot && !showsLayer(*shot, box, 2, box.box.h / 2) ? std::string() : "still open\n";
            },
            5s);
        if (gone.empty()) return {};
    }
    return "the " + pane + " box would not close\n";
}

namespace {

// Presses the hint button once the hint bar is more than half full, as a player who waits for it does;
// the bar then drops below half.
std::string useHint(Session& s) {
    const Folder folder = minigameInterface(s);
    const std::vector<LayerSpot> bars = layerSpots(folder, "bar");
    const std::vector<LayerSpot> buttons = layerSpots(folder, "textarea", "hint");
    if (bars.empty() || buttons.empty()) return "the minigame interface has no hint bar or hint button\n";
    const LayerSpot& bar = bars.front();
    const int dx = bar.box.w * 55 / 100, dy = bar.box.h / 2;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A full charge takes a minute.
        if (std::string problem = awaitLayer(s, bar, dx, dy, "a hint bar over half full", 80s); !problem.empty())
            return problem;
        if (!s.click(buttons.front().x(), buttons.front().y())) return "xdotool could not click\n";
        const std::string used = pollUntil(
            [&]() {
                const auto shot = s.window.capture();
                return shot && !showsLayer(*shot, bar, dx, dy) ? std::string() : "the bar stayed full\n";
            },
            5s);
        if (used.empty()) return {};
    }
    return "the hint was never taken\n";
}

// ---- the colour-code lock ----

enum class Mark { Hidden, Neutral, Misplaced, Right };

struct CodeLock {
    std::vector<LayerSpot> pool;  // by colour number - 1
    std::vector<LayerSpot> holes, markers;
    int rows = 0, length = 0;

    const LayerSpot* hole(int row, int position) const {
        for (const LayerSpot& h : holes)
            if (number(h.params.get("try")) == row && number(h.value) == position) return &h;
        return nullptr;
    }
};

CodeLock readLock(const Folder& folder) {
    CodeLock lock;
    lock.pool = layerSpots(folder, "item");
    std::sort(lock.pool.begin(), lock.pool.end(),
              [](const LayerSpot& a, const LayerSpot& b) { return number(a.value) < number(b.value); });
    lock.holes = layerSpots(folder, "field");
    lock.markers = layerSpots(folder, "check");
    for (const LayerSpot& h : lock.holes) {
        lock.rows = std::max(lock.rows, number(h.params.get("try")));
        lock.length = std::max(lock.length, number(h.value));
    }
    return lock;
}

// What marker `v` of `row` shows: one of its three pictures, or none while it is hidden or fading.
Mark markAt(const Screenshot& shot, const CodeLock& lock, int row, int v) {
    for (const LayerSpot& m : lock.markers) {
        if (number(m.params.get("try")) != row || number(m.value) != v) continue;
        // Beside the middle: the right marker has a lighter heart.
        if (!showsLayer(shot, m, m.box.w / 2 + 5, m.box.h / 2)) continue;
        return m.params.has("correct") ? Mark::Right : m.params.has("semicorrect") ? Mark::Misplaced : Mark::Neutral;
    }
    return Mark::Hidden;
}

std::vector<Mark> rowMarks(const Screenshot& shot, const CodeLock& lock, int row) {
    std::vector<Mark> marks;
    for (int v = 1; v <= lock.length; ++v) marks.push_back(markAt(shot, lock, row, v));
    return marks;
}

struct RowResult {
    bool cleared = false;  // the last row failed: the board cleared for a new combination
    int right = 0, misplaced = 0;
};

// Reads the markers of `row` once they have settled (the same on two looks in a row), or sees the
// board clear after a failed last row. None when neither happens in time.
std::optional<RowResult> awaitRowResult(Session& s, const CodeLock& lock, int row, std::chrono::milliseconds timeout) {
    const std::vector<Mark> hidden(std::size_t(lock.length), Mark::Hidden);
    std::vector<Mark> last, lastFirst;
    for (auto deadline = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < deadline;) {
        const auto shot = s.window.capture();
        if (!shot) return std::nullopt;
        const std::vector<Mark> marks = rowMarks(*shot, lock, row), first = rowMarks(*shot, lock, 1);
        if (marks == last && std::find(marks.begin(), marks.end(), Mark::Hidden) == marks.end()) {
            RowResult result;
            result.right = int(std::count(marks.begin(), marks.end(), Mark::Right));
            result.misplaced = int(std::count(marks.begin(), marks.end(), Mark::Misplaced));
            return result;
        }
        if (row == lock.rows && row > 1 && first == hidden && lastFirst == hidden) return RowResult{.cleared = true};
        last = marks;
        lastFirst = first;
        std::this_thread::sleep_for(150ms);
    }
    return std::nullopt;
}

using Code = std::vector<int>;  // colour indices, one per hole

void allCodes(int colours, int length, Code& prefix, std::vector<Code>& out) {
    if (int(prefix.size()) == length) {
        out.push_back(prefix);
        return;
    }
    for (int c = 0; c < colours; ++c) {
        if (std::find(prefix.begin(), prefix.end(), c) != prefix.end()) continue;
        prefix.push_back(c);
        allCodes(colours, length, prefix, out);
        prefix.pop_back();
    }
}

std::vector<Code> allCodes(int colours, int length) {
    std::vector<Code> out;
    Code prefix;
    allCodes(colours, length, prefix, out);
    return out;
}

// The markers `guess` gets against `code`: colours in the right hole, colours in another one.
std::pair<int, int> score(const Code& code, const Code& guess) {
    int right = 0, shared = 0;
    for (std::size_t k = 0; k < guess.size(); ++k) {
        right += code[k] == guess[k];
        shared += std::find(code.begin(), code.end(), guess[k]) != code.end();
    }
    return {right, shared - right};
}

// The candidate whose worst answer leaves the fewest candidates: four rows are then enough for the
// harbour lock's sixty combinations far more often than with the first candidate that fits.
Code bestGuess(const std::vector<Code>& candidates) {
    std::size_t best = 0, bestWorst = candidates.size() + 1;
    for (std::size_t g = 0; g < candidates.size(); ++g) {
        std::vector<std::size_t> answers(64, 0);
        for (const Code& c : candidates) {
            const auto [right, misplaced] = score(c, candidates[g]);
            ++answers[std::size_t(right * 8 + misplaced)];
        }
        const std::size_t worst = *std::max_element(answers.begin(), answers.end());
        if (worst < bestWorst) best = g, bestWorst = worst;
    }
    return candidates[best];
}

// Drags the gem of colour index `colour` from the pool onto a hole; with `checkSeat` it repeats the
// drag until the hole shows the gem (the last gem of a row is checked by the row's markers instead).
std::string placeGem(Session& s, const CodeLock& lock, int colour, const LayerSpot& hole, bool checkSeat) {
    const LayerSpot& gem = lock.pool[std::size_t(colour)];
    const std::optional<uint32_t> heart = gem.colourAt(gem.box.w / 2, gem.box.h / 2);
    if (!heart) return "the gem picture cannot be read\n";
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Gems of a scored row come back to the pool after a moment.
        if (std::string problem = awaitLayer(s, gem, gem.box.w / 2, gem.box.h / 2, "a gem in the pool", 10s);
            !problem.empty())
            return problem;
        if (!s.drag(gem.x(), gem.y(), hole.x(), hole.y())) return "xdotool could not drag\n";
        if (!checkSeat) return {};
        const std::string seated = pollUntil(
            [&]() {
                const auto shot = s.window.capture();
                return shot && coloursClose(shot->pixel(hole.x(), hole.y()), *heart, kPictureTolerance)
                           ? std::string()
                           : "the gem is not on its hole\n";
            },
            3s);
        if (seated.empty()) return {};
    }
    return "a gem would not stay on its hole\n";
}

// Fills `row` with `guess` and reads what the lock answers; the last gem is dropped again when the
// lock answers nothing (the drop missed).
std::string tryRow(Session& s, const CodeLock& lock, int row, const Code& guess, RowResult& result) {
    for (int k = 0; k < lock.length; ++k) {
        const LayerSpot* hole = lock.hole(row, k + 1);
        if (!hole) return "the lock has no hole " + std::to_string(k + 1) + " in row " + std::to_string(row) + "\n";
        const bool last = k + 1 == lock.length;
        for (int attempt = 0; attempt < (last ? 3 : 1); ++attempt) {
            if (std::string problem = placeGem(s, lock, guess[std::size_t(k)], *hole, !last); !problem.empty())
                return problem;
            if (!last) break;
            if (auto answer = awaitRowResult(s, lock, row, 8s)) {
                result = *answer;
                return {};
            }
        }
    }
    return "row " + std::to_string(row) + " was never scored\n";
}

} // namespace

std::string playCodeBoard(Session& s, const Folder& folder) {
    const CodeLock lock = readLock(folder);
    if (lock.rows < 2 || lock.length < 1 || lock.length > 7 || int(lock.pool.size()) < lock.length)
        return folder.filename().string() + " is not a lock with rows, holes and enough gems\n";
    if (std::string problem = awaitBoard(s, folder, "board"); !problem.empty()) return problem;
    std::vector<Code> candidates = allCodes(int(lock.pool.size()), lock.length);
    int row = 1;
    // Each board of rows narrows the candidates; a few boards are more than any lock needs.
    for (int tries = 0; tries < 3 * lock.rows; ++tries) {
        if (candidates.empty()) return "no combination agrees with the markers\n";
        const Code guess = bestGuess(candidates);
        RowResult result;
        if (std::string problem = tryRow(s, lock, row, guess, result); !problem.empty()) return problem;
        if (result.cleared) {
            candidates = allCodes(int(lock.pool.size()), lock.length);
            row = 1;
            continue;
        }
        if (result.right == lock.length) return {};
        const std::pair<int, int> answer{result.right, result.misplaced};
        std::erase_if(candidates, [&](const Code& c) { return score(c, guess) != answer; });
        ++row;
    }
    return "the lock never opened\n";
}

namespace {

// ---- draughts ----

struct Move {
    int fromX, fromY, toX, toY;
};

// Clicks the square's player piece until the game answers with `line`; returns an error text.
std::string pressSquare(Session& s, const Folder& folder, int x, int y, const std::string& line, std::size_t& from) {
    const std::string at = "x=" + std::to_string(x) + " y=" + std::to_string(y);
    std::vector<LayerSpot> pieces = layerSpots(folder, "type", "white");
    std::erase_if(pieces, [&](const LayerSpot& p) {
        return number(p.params.get("x")) != x || number(p.params.get("y")) != y;
    });
    if (pieces.empty()) return folder.filename().string() + " has no piece layer at " + at + "\n";
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!s.click(pieces.front().x(), pieces.front().y())) return "xdotool could not click\n";
        if (awaitLine(s, line, from, 4s).empty()) return {};
    }
    return "a press on the square at " + at + " did not bring \"" + line + "\"\n";
}

// Plays the player's moves of a fixed line; after every move but the last the opponent answers.
std::string playDraughts(Session& s, const Folder& folder, const std::vector<Move>& line) {
    if (std::string problem = awaitBoard(s, folder, "board"); !problem.empty()) return problem;
    std::size_t from = s.consoleMark;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Move& m = line[i];
        const std::string chosen =
            "Wybrano pionek z pozycji: " + std::to_string(m.fromX) + " " + std::to_string(m.fromY) + "!";
        const bool jump = std::abs(m.toX - m.fromX) == 2;
        std::string problem = pressSquare(s, folder, m.fromX, m.fromY, chosen, from);
        if (problem.empty())
            problem = pressSquare(s, folder, m.toX, m.toY, jump ? "Bicie wykonane!" : "Ruch pionka!", from);
        // The opponent thinks behind its hourglass, then moves.
        if (problem.empty() && i + 1 < line.size()) problem = awaitLine(s, "Wyszlo: ", from, 20s);
        if (!problem.empty()) return problem;
    }
    return {};
}

} // namespace

// A minigame step played by `play`; it ends with the console's `ending` line (when given) and the
// position saved as `step`.
Stage minigameStage(const std::string& name, const std::function<std::string(Session&)>& play,
                    const std::string& ending, int step, std::chrono::seconds timeout) {
    Stage stage;
    stage.name = name;
    stage.action = play;
    if (!ending.empty()) stage.consoleLines.push_back(ending);
    stage.consoleLines.push_back("-------- Saved line " + std::to_string(step) + "!");
    stage.check = [step](Session& s) { return storedStepIs(s, step); };
    stage.timeout = timeout;
    return stage;
}

namespace {

// The board of `folder` is up once the layer found by `key` shows; then `play` finishes it.
std::function<std::string(Session&)> onBoard(const std::string& folder, const std::string& key,
                                             const std::string& value,
                                             const std::function<std::string(Session&)>& play) {
    return [=](Session& s) -> std::string {
        if (std::string problem = awaitBoard(s, s.workDir / "Data" / folder, key, value); !problem.empty())
            return problem;
        return play(s);
    };
}

// Draughts won by the player's moves of `line`; the win is told in the dialog box, closed to go on.
std::function<std::string(Session&)> draughtsLine(const std::string& board, const std::vector<Move>& line) {
    return [=](Session& s) -> std::string {
        if (std::string problem = playDraughts(s, s.workDir / "Data" / board, line); !problem.empty()) return problem;
        std::size_t from = s.consoleMark;
        if (std::string problem = awaitLine(s, "Pokonano wroga. Wygrana.", from, 10s); !problem.empty()) return problem;
        return closeBox(s, "dialog");
    };
}

} // namespace

std::vector<Stage> minigameStages(int mastermindLine) {
    // The stored value names the line after the one completed.
    const int step = mastermindLine + 1;
    return {
        minigameStage("the harbour lock opens to gems dragged row by row",
                      [](Session& s) { return playCodeBoard(s, s.workDir / "Data" / "mg_code"); },
                      "[DESTROY] destroying group: data/mg_code", step, 240s),
        minigameStage("the four lamps put themselves right after a hint", onBoard("mg_rings", "circle", "1", useHint),
                      "[DESTROY] destroying group: data/mg_rings", step + 1, 180s),
        minigameStage("the torn chart: its help read and closed, then a hint flies the pieces home",
                      onBoard("mg_chart", "frame", "",
                              [](Session& s) {
                                  const std::string problem = closeBox(s, "help");
                                  return problem.empty() ? useHint(s) : problem;
                              }),
                      "[DESTROY] destroying group: data/mg_chart", step + 2, 180s),
        // The demo's draughts boards are won by three moves whatever the opponent does.
        minigameStage("harbour draughts won in three moves", draughtsLine("mg_draughts", {{1, 4, 2, 3}, {2, 3, 0, 1}}),
                      "", step + 3, 90s),
        minigameStage("the potion shelf won in three moves", draughtsLine("mg_potions", {{2, 3, 3, 2}, {3, 2, 5, 0}}),
                      "", step + 4, 90s),
    };
}

} // namespace qfe2e
