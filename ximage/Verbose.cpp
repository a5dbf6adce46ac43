/*
 * Keeps the verbose switch in one atomic flag, off until it is set.
 */
#include "ximage/Verbose.h"

#include <atomic>

namespace {
std::atomic<bool> g_verbose{false};
}

void setXImageVerbose(bool on) { g_verbose = on; }
bool ximageVerbose() { return g_verbose; }
