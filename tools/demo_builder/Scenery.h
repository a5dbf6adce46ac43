#pragma once
#include <cstdint>

#include "content/Image.h"

// The demo's one landscape, painted procedurally: a lighthouse on a cliff above the sea at dusk.
// Menus, loading pictures and the hidden-object scene all show variants of it.
struct CoastLook {
    bool beam = true;        // the lamp's light sweeping over the sea
    float darkness = 0.0f;   // 0 = as painted, 1 = black; menus dim it behind their buttons
};

qfcontent::Image paintCoast(int width, int height, uint64_t seed, const CoastLook& look = {});
