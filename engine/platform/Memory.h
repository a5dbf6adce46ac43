#pragma once

namespace Kest3 {

// Keeps memory freed at the top of the heap for reuse instead of handing it back to the system at
// once. A software OpenGL driver builds and frees megabytes of scene data every frame; with the C
// library's default (trim past 128 KiB) each frame faults all of it in again, which costs more than
// the drawing itself when sprites switch textures often. Up to `keepBytes` stay with the process.
void KeepFreedMemory(unsigned long keepBytes);

} // namespace Kest3
