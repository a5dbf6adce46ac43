#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Kest3 {

// Developer switches toggled from the debug menu. The first three belong to the diagnostics, the
// last two (and the changed marker) to the render facade, which reads them from here.
// Main thread only.
struct DebugFlags {
    bool ignoreAllAsserts = false;
    bool ignoreAllErrors = false;
    bool ignoreAllWarnings = false;
    bool showStatusLine = false;
    bool freeCameraOverride = false;
    bool statusLineChanged = false;  // set whenever "Show status line" is toggled
};
DebugFlags& GetDebugFlags();

enum DebugMenuId {
    DebugMenuCancel = 0,
    DebugMenuIgnoreAsserts = 1,
    DebugMenuIgnoreErrors = 2,
    DebugMenuIgnoreWarnings = 3,
    DebugMenuShowStatusLine = 5,
    DebugMenuFreeCamera = 6,
};

struct DebugMenuEntry {
    int id;
    std::string text;  // "[x] " or "[ ] " and the item's name
};
// The menu's entries in order, marked by the current switches.
std::vector<DebugMenuEntry> DebugMenuEntries(const DebugFlags& flags);

// The chosen id toggles its switch; any other id (cancel) changes nothing.
void ApplyDebugMenuChoice(DebugFlags& flags, int id);

// Shows the menu and returns the chosen id, DebugMenuCancel for none. The default opener is a modal
// message box over the window; tests put their own in place so nothing modal ever opens.
using DebugMenuOpener = std::function<int(const std::vector<DebugMenuEntry>&)>;
void SetDebugMenuOpener(DebugMenuOpener opener);  // empty: the message box again

// Opens the menu and applies the choice to the process's flags (the window's Shift+F12 calls this).
void OpenDebugMenu();

} // namespace Kest3
