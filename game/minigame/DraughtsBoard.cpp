/*
 * Holds a draughts board of up to kMaxSize by kMaxSize squares and derives legal moves and the
 * opponent's choice from it. options lists a piece's moves in a fixed diagonal order, and probe,
 * canMove, chooseOpponentMove and findChoice all build on that list. A Choice names a piece and
 * the index of one capture or one step in that order, so findChoice must see the same board
 * chooseOpponentMove saw. performChoice then applies the choice through perform.
 */
#include "game/minigame/DraughtsBoard.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Rand.h"

namespace RUV::Minigame {

void DraughtsBoard::clear() {
    // Every square becomes Outside, so squares that are never set read as off the board.
    for (auto& column : squares_) column.fill(Outside);
    width_ = height_ = 0;
}

void DraughtsBoard::setSize(int width, int height) {
    // Only the dimensions change; squares are untouched, and the values are clamped to
    // 0..kMaxSize.
    width_ = std::clamp(width, 0, kMaxSize);
    height_ = std::clamp(height, 0, kMaxSize);
}

void DraughtsBoard::set(int x, int y, int value) {
    if (x < 0 || y < 0 || x >= kMaxSize || y >= kMaxSize) return;
    squares_[x][y] = value;
}

int DraughtsBoard::at(int x, int y) const {
    // Reads and writes are bounded by the kMaxSize grid, not by the current width and height.
    if (x < 0 || y < 0 || x >= kMaxSize || y >= kMaxSize) return Outside;
    return squares_[x][y];
}

std::vector<DraughtsBoard::Option> DraughtsBoard::options(int x, int y) const {
    std::vector<Option> found;
    const int own = at(x, y);
    if (own != PlayerPiece && own != OpponentPiece) return found;
    const int enemy = own == PlayerPiece ? OpponentPiece : PlayerPiece;
    // The player steps towards lower rows and the opponent towards higher ones; captures ignore
    // this and go along all four diagonals.
    const int forward = own == PlayerPiece ? -1 : 1;
    // Options come in a fixed order, dx -1 before 1 and dy -1 before 1, and Choice skip counts
    // depend on that order.
    for (int dx : {-1, 1}) {
        for (int dy : {-1, 1}) {
            const int nx = x + dx, ny = y + dy;
            if (!inside(nx, ny)) continue;
            const int neighbour = at(nx, ny);
            if (neighbour == enemy) {
                const int lx = x + 2 * dx, ly = y + 2 * dy;
                if (inside(lx, ly) && at(lx, ly) == Empty) found.push_back({true, lx, ly, nx, ny});
            } else if (neighbour == Empty && dy == forward) {
                found.push_back({false, nx, ny});
            }
        }
    }
    return found;
}

DraughtsBoard::Probe DraughtsBoard::probe(int x, int y) const {
    const std::vector<Option> found = options(x, y);
    // A single capture makes the piece CanCapture; no options at all means Stuck.
    if (std::any_of(found.begin(), found.end(), [](const Option& o) { return o.capture; })) return CanCapture;
    return found.empty() ? Stuck : CanStep;
}

void DraughtsBoard::perform(int x, int y, const Option& option) {
    // The piece is read before its square is cleared; no legality check is made here.
    const int own = at(x, y);
    set(x, y, Empty);
    if (option.capture) set(option.overX, option.overY, Empty);
    set(option.toX, option.toY, own);
}

bool DraughtsBoard::hasPieces(Side side) const {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) == side) return true;
        }
    }
    return false;
}

bool DraughtsBoard::canMove(Side side) const {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) == side && probe(x, y) != Stuck) return true;
        }
    }
    return false;
}

DraughtsBoard::Choice DraughtsBoard::chooseOpponentMove() const {
    struct Record {
        int x, y, steps, captures;
    };
    std::vector<Record> records;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) != OpponentPiece) continue;
            Record record{x, y, 0, 0};
            // Counts captures and steps for each opponent piece; each record is logged twice, here
            // and in the next loop.
            for (const Option& option : options(x, y)) ++(option.capture ? record.captures : record.steps);
            std::printf("Enemi[%d][%d]:\n", x, y);
            std::printf("Wyszlo mi: %d\n", record.captures);
            std::printf("Wyszlo mi: %d\n\n", record.steps);
            records.push_back(record);
        }
    }
    std::vector<Record> captures, steps;
    int mostCaptures = 0, mostSteps = 0;
    for (const Record& record : records) {
        std::printf("Enemi[%d][%d]:\n", record.x, record.y);
        std::printf("Wyszlo mi: %d\n", record.captures);
        std::printf("Wyszlo mi: %d\n\n", record.steps);
        if (record.captures > 0) captures.push_back(record);
        if (record.steps > 0) steps.push_back(record);
        mostCaptures = std::max(mostCaptures, record.captures);
        mostSteps = std::max(mostSteps, record.steps);
    }
    // Only pieces with the most captures stay, and captures win over steps. For example, with A
    // holding one capture and B two, only B stays; captureSkip is Rand() % 2 and moveSkip is -1,
    // so findChoice looks only at captures.
    std::erase_if(captures, [&](const Record& r) { return r.captures < mostCaptures; });
    if (!captures.empty()) {
        const Record& pick = captures[Kest3::Rand() % captures.size()];
        return {pick.x, pick.y, Kest3::Rand() % pick.captures, -1};
    }
    // Without captures, the pieces with the most steps are kept the same way; if no piece can
    // move, the default Choice is returned.
    std::erase_if(steps, [&](const Record& r) { return r.steps < mostSteps; });
    if (!steps.empty()) {
        const Record& pick = steps[Kest3::Rand() % steps.size()];
        return {pick.x, pick.y, -1, Kest3::Rand() % pick.steps};
    }
    return {};
}

bool DraughtsBoard::findChoice(const Choice& choice, Option* found) const {
    int captureSkip = choice.captureSkip;
    int moveSkip = choice.moveSkip;
    for (const Option& option : options(choice.x, choice.y)) {
        // Each kind of option counts down its own skip, and a negative skip excludes that kind.
        // For example, {x, y, 1, -1} selects the piece's second capture; false means no option
        // matched.
        int& skip = option.capture ? captureSkip : moveSkip;
        if (skip < 0) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        *found = option;
        return true;
    }
    return false;
}

bool DraughtsBoard::performChoice(const Choice& choice, Option* performed) {
    Option option;
    if (!findChoice(choice, &option)) return false;
    perform(choice.x, choice.y, option);
    // performed may be null when the caller does not need the applied option.
    if (performed) *performed = option;
    return true;
}

} // namespace RUV::Minigame
