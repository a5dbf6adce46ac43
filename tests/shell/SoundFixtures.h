#pragma once
#include <filesystem>

namespace shelltest {

// Writes the sounds the sound-manager tests play, all steady sine tones:
//   Data/Sounds/hint, tofind, click (80 ms), door (300 ms), tone (1000 Hz, 1 s, loops seamlessly)
//   Data/Music/a.ogg 440 Hz, b.ogg 660 Hz, c.ogg 880 Hz (1 s each, looping)
void writeSoundFixtures(const std::filesystem::path& root);

} // namespace shelltest
