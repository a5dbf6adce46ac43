#include "engine/platform/Exit.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace Kest3 {
namespace {

std::atomic<ExitHook> exitHook{nullptr};

} // namespace

void SetExitHook(ExitHook hook) {
    exitHook.store(hook);
}

void ExitProcess(int code) {
    std::fflush(stdout);
    // The hook runs once; a second thread ending the process at the same time waits for it to finish
    // (it closes the sound device and its output file) instead of cutting it short.
    static std::once_flag once;
    std::call_once(once, [] {
        if (ExitHook hook = exitHook.exchange(nullptr)) hook();
    });
    std::fflush(nullptr);
    _exit(code);
}

} // namespace Kest3
