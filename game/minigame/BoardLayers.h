#pragma once
// What one layer of a minigame board folder is, read from its parameters alone. The minigames build
// their elements from these answers, and the board fuzzer feeds them arbitrary layer lists.
#include <string>

#include "game/minigame/MastermindBoard.h"

class ParamList;
struct PsdLayer;

namespace RUV::Minigame {

struct MastermindLayer {
    enum Role { Decoration, Piece, Hole, Marker } role = Decoration;
    int colour = 0;   // a piece's colour number
    int row = 0;      // a hole's or marker's row ("try")
    int number = 0;   // a hole's position or a marker's number
    MastermindBoard::Marker marker = MastermindBoard::Marker::Neutral;
    bool marksRow = false; // a "try" layer whose "field" is exactly "1": it counts one row
};
MastermindLayer ReadMastermindLayer(const ParamList& params);

struct RingsLayer {
    enum Role { Plain, Ring, Cell, Way } role = Plain;
    int index = -1;          // 0..3; -1 when the value is not 1..4
    const char* key = "";    // the key that decided the role
};
RingsLayer ReadRingsLayer(const ParamList& params);

struct JigsawLayer {
    enum Role { Picture, Piece, SelectedPiece, StartPlace, SettingsOnly } role = Picture;
    bool disablesRotation = false;
    std::string snapSound;  // "sound_part"
};
JigsawLayer ReadJigsawLayer(const ParamList& params);

// The draughts keys; square numbers carry over from the previous layer of the same kind, so the reader
// keeps them between layers.
class DraughtsLayerReader {
public:
    struct Layer {
        enum Role {
            Hidden, Decoration, BoardSize, NoReset, Square, PlayerStart, EnemyStart, Smite, SmiteSpot, Portrait, Sound
        } role = Hidden;
        bool player = false;     // the player's (else the opponent's) smite, spot or portrait
        int x = -1, y = -1;      // a square's or start's column and row; the board's size
        bool inGrid = true;      // the square lies inside the 20 by 20 grid
        bool position = false;   // the square layer places the square ("smite")
        int piece = 0;           // a square layer's piece picture: 1 white, 2 black, 0 none
        int sound = -1;          // 0 player capture, 1 opponent capture, 2 change of turn
        std::string tag;
    };
    Layer read(const ParamList& params);

private:
    int squareX_ = -1, squareY_ = -1;
    int playerX_ = -1, playerY_ = -1;
    int enemyX_ = -1, enemyY_ = -1;
};

} // namespace RUV::Minigame
