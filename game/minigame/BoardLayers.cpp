/*
 * Sorts one minigame layer by its key/value parameters into a role and a few numbers, for the
 * mastermind, rings, jigsaw and draughts boards. The first three readers hold no state and decide
 * by a fixed key precedence. The draughts reader is an object kept across a whole folder: square
 * and start coordinates that a layer leaves out carry over from the previous layer of the same
 * kind, so it must see the layers in folder order.
 */
#include "game/minigame/BoardLayers.h"

#include <cstdlib>

#include "game/minigame/DraughtsBoard.h"
#include "ximage/ParamList.h"

namespace RUV::Minigame {
namespace {

// atoi gives 0 for a value that does not start with a number.
int numberOf(const ParamList& params, const char* key) { return std::atoi(params.get(key).c_str()); }

// A value 1..4 as 0..3, or -1. Ways are numbered by their first character ("1a", "1b" are way 1).
int ringIndex(const std::string& value, bool firstCharacterOnly) {
    // For example, "3" gives 2 and a way's "1a" gives 0. A ring's "1a" gives -1 because only one
    // character is allowed there, and "5" gives -1.
    if (value.empty() || (!firstCharacterOnly && value.size() != 1)) return -1;
    return value[0] >= '1' && value[0] <= '4' ? value[0] - '1' : -1;
}

// An empty value keeps the previous coordinate: a square with x 2 followed by a square giving only
// y 3 lands at 2,3.
int carried(const ParamList& params, const char* key, int previous) {
    const std::string value = params.get(key);
    return value.empty() ? previous : std::atoi(value.c_str());
}

} // namespace

MastermindLayer ReadMastermindLayer(const ParamList& params) {
    MastermindLayer layer;
    // Set independently of whichever role the later tests pick.
    layer.marksRow = params.has("try") && params.get("field") == "1";
    // item outranks field, which outranks check; a layer with none of them stays a decoration.
    if (params.has("item")) {
        layer.role = MastermindLayer::Piece;
        layer.colour = numberOf(params, "item");
    } else if (params.has("field")) {
        layer.role = MastermindLayer::Hole;
        layer.row = numberOf(params, "try");
        layer.number = numberOf(params, "field");
    } else if (params.has("check")) {
        layer.role = MastermindLayer::Marker;
        layer.row = numberOf(params, "try");
        layer.number = numberOf(params, "check");
        // correct wins over semicorrect when both are present.
        layer.marker = params.has("correct")       ? MastermindBoard::Marker::Correct
                       : params.has("semicorrect") ? MastermindBoard::Marker::Semicorrect
                                                   : MastermindBoard::Marker::Neutral;
    }
    return layer;
}

RingsLayer ReadRingsLayer(const ParamList& params) {
    static const struct {
        const char* key;
        RingsLayer::Role role;
    } kKeys[] = {{"circle", RingsLayer::Ring}, {"elem", RingsLayer::Cell}, {"way", RingsLayer::Way}};
    // The first key present, in the order circle, elem, way, decides the role; only a way may
    // carry a letter after its number.
    for (const auto& entry : kKeys) {
        if (!params.has(entry.key)) continue;
        return {entry.role, ringIndex(params.get(entry.key), entry.role == RingsLayer::Way), entry.key};
    }
    // With none of the keys the layer is Plain, with index -1 and an empty key.
    return {};
}

JigsawLayer ReadJigsawLayer(const ParamList& params) {
    JigsawLayer layer;
    // Settings ride on any layer; a layer that carries nothing else is no picture.
    layer.disablesRotation = params.has("disable_rotation");
    if (params.has("sound_part")) layer.snapSound = params.get("sound_part");
    // part outranks start, and selected matters only on a part layer.
    if (params.has("part")) layer.role = params.has("selected") ? JigsawLayer::SelectedPiece : JigsawLayer::Piece;
    else if (params.has("start")) layer.role = JigsawLayer::StartPlace;
    else if (params.has("disable_rotation") || params.has("sound_part")) layer.role = JigsawLayer::SettingsOnly;
    return layer;
}

DraughtsLayerReader::Layer DraughtsLayerReader::read(const ParamList& params) {
    using L = Layer;
    Layer layer;
    // A layer carrying both player and enemy is treated as the player's.
    const bool isPlayer = params.has("player"), isEnemy = params.has("enemy");
    layer.player = isPlayer;
    // Tested in this order: a board layer that also carries "opponent" still sets the board size.
    if (params.has("background")) {
        layer.role = L::Decoration;
    } else if (params.has("board")) {
        layer.role = L::BoardSize;
        layer.x = numberOf(params, "x");
        layer.y = numberOf(params, "y");
    } else if (params.has("opponent")) {
        layer.role = L::Decoration;
    } else if (params.has("NoReset")) {
        layer.role = L::NoReset;
    } else if (params.has("moves") && params.has("object")) {
        layer.role = L::Square;
        // Squares share one carried pair of coordinates, separate from each side's start pair.
        squareX_ = carried(params, "x", squareX_);
        squareY_ = carried(params, "y", squareY_);
        layer.x = squareX_;
        layer.y = squareY_;
        // Coordinates stay -1 until a layer gives them, so a square placed before any coordinate
        // is outside the grid.
        layer.inGrid = squareX_ >= 0 && squareY_ >= 0 && squareX_ < DraughtsBoard::kMaxSize &&
                       squareY_ < DraughtsBoard::kMaxSize;
        layer.position = params.has("smite");
        const std::string type = params.get("type");
        // Any other type, including none, leaves the square without a piece picture.
        layer.piece = type == "white" ? 1 : type == "black" ? 2 : 0;
    } else if ((isPlayer || isEnemy) && params.has("set")) {
        // These are references into that side's own carried pair, so the update persists to the
        // same side's next start layer.
        int& x = isPlayer ? playerX_ : enemyX_;
        int& y = isPlayer ? playerY_ : enemyY_;
        x = carried(params, "x", x);
        y = carried(params, "y", y);
        layer.role = isPlayer ? L::PlayerStart : L::EnemyStart;
        layer.x = x;
        layer.y = y;
    } else if ((isPlayer || isEnemy) && params.has("smite")) {
        layer.role = L::Smite;
    } else if ((isPlayer || isEnemy) && params.has("smite_spot")) {
        layer.role = L::SmiteSpot;
    } else if ((isPlayer || isEnemy) && params.has("avatar")) {
        layer.role = L::Portrait;
    } else if (params.has("sounds")) {
        static const char* const kSounds[] = {"player_smite", "enemy_smite", "next_turn"};
        layer.role = L::Sound;
        // The first of the three keys present decides; a sounds layer with none of them keeps
        // sound -1.
        for (int s = 0; s < 3; ++s) {
            if (!params.has(kSounds[s])) continue;
            layer.sound = s;
            layer.tag = params.get(kSounds[s]);
            break;
        }
    }
    return layer;
}

} // namespace RUV::Minigame
