#pragma once
#include <string>

namespace RUV {

class IMenuScreens;
class LanguageTable;

// A control whose text comes from the "menu" section of the language file.
struct MenuLabel {
    const char* control;
    const char* key;
};

// Every labelled menu control, in the order they are written.
extern const MenuLabel kMenuLabels[31];

// The buttons that click when they go down, in the order they are tested ("start/credits" is in
// the list twice; the second test changes nothing).
extern const char* const kClickSoundButtons[17];

// Sets every control of kMenuLabels from the "menu" section of a freshly read language file.
void Relabel(IMenuScreens& screens);
// The same for the controls of one screen only ("select_profile/" ...).
void RelabelScreen(IMenuScreens& screens, const std::string& screenPrefix);

// "start/game" reads "continue" when the story has progressed, else "game".
void SetGameButtonLabel(IMenuScreens& screens, int stepValue);

// The "menu" text of `key` in the process-wide language table.
const std::u16string& MenuText(const std::string& key);

} // namespace RUV
