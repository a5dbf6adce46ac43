#pragma once
#include <cstdio>

namespace Kest3 {

// Pushes a stdio stream's buffered bytes through the kernel to the disk (fflush, then fsync), so a
// file renamed over another afterwards survives a crash or a power cut whole. False on any failure.
bool FlushToDisk(std::FILE* file);

// Makes a rename inside `directory` survive a power cut (fsync of the directory). Best effort: some
// file systems refuse to sync a directory, which leaves the rename itself intact.
bool SyncDirectory(const char* directory);

} // namespace Kest3
