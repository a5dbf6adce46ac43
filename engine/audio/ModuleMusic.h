#pragma once
// The process-wide module player as the rest of the audio engine sees it. Start and stop run on the
// caller's thread and stop the timer thread before touching the module, so no tick ever runs on a
// module being freed.
#include <string>

namespace Kest3 {

// Sets up the engine-side output and reserves its twelve voices (called by SoundInit under no lock).
void InitModuleOutput();
// Frees the module samples' buffers and forgets the reserved voices (device closing).
void ShutdownModuleOutput();
// Loads and starts a module; returns the loader's code (0 success).
int StartModule(const std::string& path);
void StopModule();
bool ModuleRunning();
// Recomputes the module voices' gains after a music volume change (takes the sound lock).
void RefreshModuleVolume();

} // namespace Kest3
