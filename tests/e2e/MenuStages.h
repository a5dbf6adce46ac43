#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "MenuLayout.h"
#include "Playthrough.h"

namespace qfe2e {

// A new player (no profile in the save file): the profile list, an empty slot, the name typed (a refused
// character, erasing, typing again) and the profile "Tester" created in slot 0; ends on the start
// screen. Stages that play the game start after these.
std::vector<Stage> newProfileStages(const MenuLayout& layout);
// From the start screen with a profile: credits, options (16:9 and back, the music slider's test
// sound), a story played to its end, and the profile deleted; ends on the profile list.
std::vector<Stage> menuStages(const MenuLayout& layout);

// Seeds the save file in `workDir` with the profile "Tester" in slot 0, current, whose saved place is
// `stepValue`; then starts the game there. An error text when it did not start.
std::string startAsTester(Session& s, const std::filesystem::path& workDir, int32_t stepValue);
// The start screen that a seeded profile opens on.
Stage startScreenStage(const MenuLayout& layout);
// Closing the window, after which the game ends by itself with status 0.
Stage closeWindowStage();

// Clicks the middle of a control's layer; an error text when the control is not in the demo's layer
// list or the input could not be sent.
std::string clickControl(Session& s, const MenuLayout& layout, const std::string& screen, const std::string& control,
                         const std::string& layerKey = "normal", int screenHeight = 768);
// Waits until the window's client area has that size; an error text otherwise.
std::string windowSizeIs(Session& s, int width, int height);
// Waits until the game has ended by itself with `status`; an error text otherwise.
std::string exitedWith(Session& s, int status);
// What tells a menu screen from the others, as a player tells it: the controls it shows, each seen by
// its rim, and none of the other screens' controls where this screen has none. The rims show only once
// the screen has faded in. `screenHeight` is the logical height the menus are laid out for.
std::vector<PixelExpectation> screenShown(const MenuLayout& layout, const std::string& screen,
                                          int screenHeight = 768);

} // namespace qfe2e
