#pragma once
#include <functional>

namespace RUV {

class IGameItem;

// Runs a started step until it finishes, one frame at a time: the step's frame, the software cursor
// over it (full screen only; windowed the system draws the pointer), then the window's events. The
// story runner and a scene's nested steps both run their steps here, so a dialog, minigame or scene
// opened from inside a scene gets the same frame as one the story opened.
// `updateSounds`: the step does not run the sound manager itself (the command steps), so music
// switches and fades go on while it holds the screen. `afterFirstFrame`, when given, runs once right
// after the step's first frame, inside that frame (a first-frame snapshot for the loading screen).
void RunStepToItsEnd(IGameItem& step, bool updateSounds, const std::function<void()>& afterFirstFrame = {});

} // namespace RUV
