/*
 * Checks the on-screen keyboard's two layout folders with the keyboard's own reader, and only when
 * the keyboard's characters.txt exists. The horizontal layout must be there; the vertical one is
 * checked only when present. Each layout that reads is checked for its letter key, each named
 * function key and each row marker, one problem per missing piece.
 */
#include "check/Checks.h"
#include "check/Context.h"
#include "gui/KeyboardLayout.h"

namespace QuenfoldCheck {

void CheckKeyboard(Context& context) {
    if (!context.lookup.find("Data/Keyboard/characters.txt").found) return;
    // The game's screens are wider than high, so the horizontal layout is the one it reads; a vertical
    // one is there for tall screens.
    for (const char* name : {"keyboard_horizontal", "keyboard_vertical"}) {
        const std::string folder = std::string("Data/Keyboard/") + name;
        const Where where{"art", "Data/Keyboard", ""};
        const std::optional<std::string> list = name == std::string("keyboard_horizontal")
                                                    ? context.need(folder + "/layers_PK.txt", where, "keyboard layout")
                                                    : context.ifPresent(folder + "/layers_PK.txt", where);
        if (!list) continue;
        // The folder comes from the list's real path, so a folder whose case differs is read under
        // its name on disk.
        const std::string real = list->substr(0, list->rfind('/'));
        KeyboardLayout layout;
        // A layout the reader rejects is skipped without a finding.
        if (!layout.read(context.lookup.absolute(real))) continue;
        const auto lacks = [&](const std::string& what) {
            context.report.problem("art", *list, "", "the keyboard finds no " + what + ": the layout needs one");
        };
        if (!layout.letter.found) lacks("`letter` key");
        for (std::size_t k = 0; k < KeyboardLayout::kFunctionKeyNames.size(); ++k)
            if (!layout.functionKeys[k].found) lacks(std::string("`") + KeyboardLayout::kFunctionKeyNames[k] + "` key");
        // Markers are numbered from 1, so row index 0 is reported as ROW1.
        for (std::size_t row = 0; row < layout.rowFound.size(); ++row)
            if (!layout.rowFound[row]) lacks("row marker `ROW" + std::to_string(row + 1) + "`");
    }
}

} // namespace QuenfoldCheck
