// Any bytes as a minigame board folder's layer list. The first byte selects the minigame whose board
// reading runs; the board that results is then played a little through its rules, as the minigame
// would after building it. Boards that cannot be played must be refused, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/platform/Rand.h"
#include "game/minigame/BoardLayers.h"
#include "game/minigame/DraughtsBoard.h"
#include "game/minigame/JigsawRules.h"
#include "game/minigame/MastermindBoard.h"
#include "game/minigame/RingsPuzzle.h"
#include "game/scene/SceneLayer.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

using namespace RUV::Minigame;

namespace {

// The visible layers' parameters, as the board builders see them (an "xi" layer is left out).
std::vector<ParamList> visibleLayers(const PsdLayerList& list) {
    // Invisible layers and those carrying an "xi" parameter are dropped, keeping the rest in file
    // order.
    std::vector<ParamList> layers;
    for (const PsdLayer& layer : list.layers) {
        if (layer.visible == 0) continue;
        ParamList params = RUV::SceneLayerParams(layer);
        if (!params.has("xi")) layers.push_back(std::move(params));
    }
    return layers;
}

void mastermind(const std::vector<ParamList>& layers) {
    std::vector<int> colours;
    std::vector<MastermindBoard::Hole> holes;
    int rows = 0;
    for (const ParamList& params : layers) {
        const MastermindLayer read = ReadMastermindLayer(params);
        // One board row per layer that marks a row, whatever its role.
        rows += read.marksRow ? 1 : 0;
        if (read.role == MastermindLayer::Piece) colours.push_back(read.colour);
        if (read.role == MastermindLayer::Hole) holes.push_back({read.row, read.number});
    }
    MastermindBoard board;
    // Any refusal ends the run; only a board that setup accepted is played.
    if (board.setup(colours, holes, rows) != MastermindBoard::Refusal::None) return;
    if (static_cast<int>(board.combination().size()) != board.rowLength()) __builtin_trap();
    // Bounded at three times the row count plus three, so a board that never ends a game still
    // stops.
    for (int turn = 0; turn < 3 * board.rowCount() + 3; ++turn) {
        for (int piece = 0; piece < board.pieceCount(); ++piece) {
            // Pieces cycle over hole numbers 1 to rowLength: with rows of 4, piece 5 goes to hole
            // 2; a missing hole is skipped.
            const int hole = board.findHole(board.currentRow(), piece % board.rowLength() + 1);
            if (hole >= 0) board.drop(piece, hole);
        }
        const MastermindBoard::Score score = board.scoreCurrentRow();
        // A row left unfilled cannot be scored, so the game stops there.
        if (!score.allFilled) return;
        if (board.commitRow(score) == MastermindBoard::Outcome::Won) return;
    }
}

void rings(const std::vector<ParamList>& layers) {
    // Rows are the three non-plain roles (role minus one), columns the indices 0 to 3.
    bool seen[3][4] = {};
    for (const ParamList& params : layers) {
        const RingsLayer read = ReadRingsLayer(params);
        if (read.role != RingsLayer::Plain && read.index >= 0) seen[read.role - 1][read.index] = true;
        if (read.index > 3) __builtin_trap();
    }
    // All twelve role and index pairs must appear, or the board is treated as unplayable.
    for (const auto& kind : seen) {
        for (bool present : kind) {
            if (!present) return;
        }
    }
    RingsPuzzle puzzle;
    puzzle.reset();
    puzzle.shuffle();
    // The solver must reach the solved state within 1000 moves from any shuffle, or the run traps.
    for (int moves = 0; !puzzle.solved(); ++moves) {
        if (moves > 1000) __builtin_trap();
        const RingsPuzzle::Move move = puzzle.solverMove();
        if (move.kind == RingsPuzzle::Move::Kind::Turn) puzzle.turn(move.index);
        if (move.kind == RingsPuzzle::Move::Kind::Exchange) puzzle.exchange(move.index);
    }
}

void jigsaw(const std::vector<ParamList>& layers) {
    int pieces = 0, places = 0;
    // A single layer that disables rotation turns it off for the whole board.
    bool rotation = true;
    for (const ParamList& params : layers) {
        const JigsawLayer read = ReadJigsawLayer(params);
        pieces += read.role == JigsawLayer::Piece ? 1 : 0;
        places += read.role == JigsawLayer::StartPlace ? 1 : 0;
        rotation = rotation && !read.disablesRotation;
    }
    const std::vector<int> chosen = Jigsaw::chooseStartPlaces(pieces, places);
    // An empty choice means refused; otherwise there is exactly one start place per piece.
    if (!chosen.empty() && static_cast<int>(chosen.size()) != pieces) __builtin_trap();
    for (int place : chosen) {
        if (place < 0 || place >= places) __builtin_trap();
    }
    // Whether or not rotation is allowed, the scattered kind must be turnable.
    if (!Jigsaw::isTurnable(Jigsaw::scatteredKind(rotation))) __builtin_trap();
}

void draughts(const std::vector<ParamList>& layers) {
    DraughtsLayerReader reader;
    DraughtsBoard board;
    board.clear();
    int width = 0, height = 0;
    for (const ParamList& params : layers) {
        using L = DraughtsLayerReader::Layer;
        const L read = reader.read(params);
        // A later BoardSize layer overrides an earlier one; without any, the size stays 0x0.
        if (read.role == L::BoardSize) {
            width = read.x;
            height = read.y;
        }
        // Squares and pieces are placed before the size is known, so setSize must cope with cells
        // outside it.
        if (read.role == L::Square && read.inGrid) board.set(read.x, read.y, DraughtsBoard::Empty);
        if (read.role == L::PlayerStart) board.set(read.x, read.y, DraughtsBoard::PlayerPiece);
        if (read.role == L::EnemyStart) board.set(read.x, read.y, DraughtsBoard::OpponentPiece);
    }
    board.setSize(width, height);
    if (board.width() > DraughtsBoard::kMaxSize || board.height() > DraughtsBoard::kMaxSize) __builtin_trap();
    // At most eight opponent moves, each of which must be performable once chosen.
    for (int turn = 0; turn < 8 && board.canMove(DraughtsBoard::Opponent); ++turn) {
        const DraughtsBoard::Choice choice = board.chooseOpponentMove();
        if (!board.performChoice(choice)) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The same first byte seeds the generator and picks the minigame, so an input always replays
    // the same shuffle and moves.
    Kest3::SRand(data[0]);
    PsdLayerList list;
    // The board text starts after the selector byte.
    list.parseLayers(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::vector<ParamList> layers = visibleLayers(list);
    switch (data[0] % 4) {
    case 0: mastermind(layers); break;
    case 1: rings(layers); break;
    case 2: jigsaw(layers); break;
    default: draughts(layers); break;
    }
    return 0;
}
