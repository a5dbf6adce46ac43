/*
 * Holds the table of menu controls and their language keys, the list of buttons that click, and
 * the calls that write the labels. Relabel and RelabelScreen read a local LanguageTable from the
 * file on each call and set each matching control's text through IMenuScreens. SetGameButtonLabel
 * and MenuText read the process-wide table instead.
 */
#include "app/MenuLabels.h"

#include "app/MenuScreens.h"
#include "game/LanguageTable.h"

#include <cstdio>

namespace RUV {

// Several controls share one key: "back" serves four controls and "ok" four, each as its own row.
const MenuLabel kMenuLabels[31] = {
    {"delete_profile/profi", "profi"}, {"delete_profile/del_prof", "del_prof"},
    {"delete_profile/yes", "yes"},     {"delete_profile/no", "no"},
    {"credits/back", "back"},          {"credits/c", "c"},
    {"start/exit", "exit"},            {"start/credits", "credits"},
    {"start/options", "options"},      {"start/change", "change"},
    {"start/game", "game"},            {"start/continue", "continue"},
    {"start/pro", "pro"},              {"new_profile/in", "in"},
    {"new_profile/back", "back"},      {"new_profile/ok", "ok"},
    {"options/ok", "ok"},              {"options/ok2", "ok"},
    {"options/back", "back"},          {"options/back2", "back"},
    {"options/music", "music"},        {"options/sound", "sound"},
    {"options/fullscreen", "fullscreen"}, {"options/pro", "pro"},
    {"options/p43", "p43"},            {"options/p54", "p54"},
    {"options/p169", "p169"},          {"options/p1610", "p1610"},
    {"select_profile/delete", "delete"}, {"select_profile/ok", "ok"},
    {"select_profile/s", "s"},
};

// A name can appear here without a row in kMenuLabels, such as "new_profile/play".
const char* const kClickSoundButtons[17] = {
    "start/game",          "start/change",          "start/credits",    "start/options",
    "start/exit",          "start/credits",         "options/back",     "options/back2",
    "options/ok",          "options/ok2",           "select_profile/delete", "select_profile/ok",
    "new_profile/back",    "new_profile/play",      "delete_profile/yes", "delete_profile/no",
    "credits/back",
};

namespace {

// Relabelling reads the language file anew, so edited texts show without a restart.
void relabel(IMenuScreens& screens, const std::string& screenPrefix) {
    // A fresh table on each call, separate from the process-wide one MenuText reads; the file is
    // released once the "menu" section is loaded, and the lookups below use only that section.
    LanguageTable table;
    table.setFileName("Data/lang.txt");
    std::printf("filename:%s", table.fileName().c_str());
    table.readFile();
    table.loadSection("menu");
    table.releaseFile();
    // An empty prefix matches every row; "options/" matches the twelve options rows.
    for (const MenuLabel& label : kMenuLabels)
        if (std::string(label.control).starts_with(screenPrefix))
            screens.setText(label.control, table.lookup("menu", label.key));
}

} // namespace

// This also writes the "game" key into "start/game", so a "continue" label from SetGameButtonLabel
// is replaced until SetGameButtonLabel runs again.
void Relabel(IMenuScreens& screens) { relabel(screens, ""); }

void RelabelScreen(IMenuScreens& screens, const std::string& screenPrefix) { relabel(screens, screenPrefix); }

void SetGameButtonLabel(IMenuScreens& screens, int stepValue) {
    // Any nonzero step value, negative ones included, gives "continue"; only zero gives "game".
    screens.setText("start/game", MenuText(stepValue != 0 ? "continue" : "game"));
}

const std::u16string& MenuText(const std::string& key) { return GlobalLanguageTable().lookup("menu", key); }

} // namespace RUV
