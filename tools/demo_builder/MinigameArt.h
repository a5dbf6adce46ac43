#pragma once
// Where the demo's minigame boards put their parts, shared by the art and the playthrough test that
// clicks them. `height` is 768, or 576 for the wide art.

constexpr int kCodeRows = 4;
constexpr int kCodeRowLength = 3;
constexpr int kCodeColours = 5;
int codeHoleX(int position);        // left edge of hole `position` (1..3)
int codeRowY(int row, int height);  // top edge of row `row` (1..4)
int codePoolX(int colour);          // left edge of the pool gem of colour index `colour` (0..4)
int codePoolY(int height);

constexpr int kRingSize = 200;
constexpr int kCellOffset = 52;
struct RingPoint {
    int x, y;
};
RingPoint ringCentre(int ring, int height);
RingPoint wayCentre(int way, int height);
RingPoint cellCentre(int ring, int position, int height);

constexpr int kChartColumns = 3;
constexpr int kChartRows = 2;
constexpr int kChartPiece = 120;
RingPoint chartOrigin(int height);  // top-left of the finished chart

constexpr int kDraughtsSize = 6;
constexpr int kDraughtsSquare = 64;
RingPoint draughtsSquare(int x, int y);  // top-left of a square
