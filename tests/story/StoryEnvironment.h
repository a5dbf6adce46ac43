#pragma once
// One data folder and one real window for every case of a story test program: the global font, the
// blank picture and the language table are process-wide, like the window.
#include <filesystem>

namespace storytest {

// The folder the cases run in (the working directory), with Data/ filled by the environment.
const std::filesystem::path& DataRoot();

// Registers the environment: writes the fixtures, opens the window, loads the font, the blank
// picture and sections "chapters" and "runtext" of Data/lang.txt.
void InstallStoryEnvironment();

// Fixture colours (ARGB).
inline constexpr uint32_t kBlueBackground = 0xFF0000FF;
inline constexpr uint32_t kGreenPicture = 0xFF00FF00;
inline constexpr uint32_t kYellowLoading = 0xFFFFFF00;

} // namespace storytest
