#pragma once
#include <string>
#include <vector>

namespace RUV {

struct MenuMedia;

// The front end's start-up, before its first menu frame. RunFrontEnd calls these in the order below:
// the texts are checked before anything opens, the save file's options then decide the window, the
// cursor and the volumes, and the resources are in place before the start-up story and the menus.

// The credit lines of `data/lang.txt`, read first. Without that file the game cannot show a single text,
// so the process ends here with status 1 (after one console line naming the file).
std::vector<std::u16string> ReadCreditsOrExit();
// The save file, or the defaults when there is none; the current profile from its index. The options
// in it shape everything after.
void LoadProfiles();
// The system cursor, the video mode and the logical drawing size from the options.
void ApplyWindowOptions();
// The font, the language table, the blank picture, the sound manager and its master volumes, the
// default text colour, the software cursor.
void LoadGameResources();
// After the start-up story (`Data/startup.txt`) has played: the volume test sound, the looping menu
// music, the click and error sounds.
void LoadMenuSounds(MenuMedia& media);

// All of the above and the start-up story, then the menus' main loop. Never returns: the process ends
// from the menus ("start/exit") or when the window is closed.
[[noreturn]] void RunFrontEnd();

} // namespace RUV
