#pragma once
#include <string>
#include <vector>

namespace RUV {

struct MenuMedia;

// The front end's start-up, before its first menu frame, in the order the steps must run.

// Step 1: the credit lines of `data/lang.txt`. Without that file the game cannot show a single text,
// so the process ends here with status 1 (after one console line naming the file).
std::vector<std::u16string> ReadCreditsOrExit();
// Step 2: the save file, or the defaults when there is none; the current profile from its index.
void LoadProfiles();
// Steps 3 and 4: the system cursor, the video mode and the logical drawing size from the options.
void ApplyWindowOptions();
// Steps 5 and 6: the font, the language table, the blank picture, the sound manager and its master
// volumes, the default text colour, the software cursor.
void LoadGameResources();
// Step 8 (sounds): the volume test sound, the looping menu music, the click and error sounds.
void LoadMenuSounds(MenuMedia& media);

// Every step in order, then the menus' main loop. Never returns: the process ends from the menus
// ("start/exit") or when the window is closed.
[[noreturn]] void RunFrontEnd();

} // namespace RUV
