#pragma once
#include "content/Image.h"

// The small pictures of the demo: things to find on the cliff, the gull's wing beats, the keeper.
qfcontent::Image paintShell();
qfcontent::Image paintKey();
qfcontent::Image paintBell();
qfcontent::Image paintOilCan();
qfcontent::Image paintStarfish();
// Wing position 0 (up) to 2 (down).
qfcontent::Image paintGull(int wingPosition);
qfcontent::Image paintKeeperPortrait();
