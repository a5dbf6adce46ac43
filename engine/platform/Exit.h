#pragma once

namespace Kest3 {

// Hook run once by ExitProcess before the process ends; the sound device registers one that takes the
// sound lock and closes the device, so output files are finished while other threads are frozen out.
using ExitHook = void (*)();
void SetExitHook(ExitHook hook);

// The one way the process ends on purpose: flush stdout, run the exit hook, flush all streams, _exit.
// Never runs static destructors, which would race the detached loader, sweeper and stream threads.
[[noreturn]] void ExitProcess(int code);

} // namespace Kest3
