#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace RUV::Minigame {

// The jigsaw's rules apart from drawing: piece states, the start scattering, double-click turning,
// snapping and the screen margin. Positions are the pieces' top-left corners in logical pixels.
namespace Jigsaw {

// A piece's state, kept in its object's kind. The board's own layers use kinds 0 and 1, so the pieces start
// at 2; the four orientations are consecutive so that a turn is one step up and the drawing angle follows
// from the distance to Upright.
enum PieceKind : int {
    Loose = 2,       // before the start scattering
    Upright = 3,     // the only orientation that can snap
    Quarter = 4,     // turned by a quarter, a half and three quarters of a turn
    Half = 5,
    ThreeQuarters = 6,
    Placed = 7,
    SelectedLayer = 9, // never moved, placed or drawn by the puzzle
};

constexpr int kSnapDistance = 35;       // closer than this on both axes snaps
constexpr int kDoubleClickMs = 350;
constexpr int kDoubleClickDistance = 35;
constexpr int kScreenMargin = 5;

inline bool isTurnable(int kind) { return kind >= Upright && kind <= ThreeQuarters; }
// Upright → a quarter → a half → three quarters → upright.
inline int turnedOnce(int kind) { return kind == ThreeQuarters ? Upright : kind + 1; }
// The drawing angle in 4096ths of a turn: quarters turn the piece anticlockwise.
inline int32_t angleOf(int kind) { return isTurnable(kind) ? -1024 * (kind - Upright) : 0; }

bool snaps(int kind, int x, int y, int placeX, int placeY);
bool isDoubleClick(bool samePiece, int64_t sinceLastPressMs, int dx, int dy);

struct Point {
    int x = 0, y = 0;
};
// Picks a distinct start place for each of `pieces` pieces with the game's random numbers. Empty when
// there are fewer places than pieces: such a folder cannot be scattered.
std::vector<int> chooseStartPlaces(int pieces, int places);
// A turned kind for a freshly scattered piece.
int scatteredKind(bool rotationEnabled);
// Whether a piece of that size at (x, y) keeps the screen margin.
bool staysOnScreen(int x, int y, int width, int height, int screenWidth, int screenHeight);

// The two art sets the game knows, told apart by the exact names the story uses for them (with or
// without "_169"); any other spelling is a board of its own.
enum class ArtSet { Amulet, Book, Other };
ArtSet artSetOf(const std::string& main);

} // namespace Jigsaw
} // namespace RUV::Minigame
