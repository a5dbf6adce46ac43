#pragma once
#include <cstdio>

// The layered-image library reports most parameter problems only when its verbose switch is on
// (off by default); load errors and polygon errors are always printed.
void setXImageVerbose(bool on);
bool ximageVerbose();

#define XI_VERBOSE(...)                                  \
    do {                                                 \
        if (ximageVerbose()) std::printf(__VA_ARGS__);   \
    } while (0)
