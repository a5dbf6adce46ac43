/*
 * Holds the process-wide debug switches and the menu that toggles them. OpenDebugMenu builds
 * labelled entries from the current flags, hands them to the installed opener or to an SDL message
 * box, and toggles whichever switch the returned id maps to. flagFor is the single id-to-field
 * mapping used both for the check marks and for toggling, so an id with no case there is neither
 * marked nor toggled.
 */
#include "engine/platform/DebugMenu.h"

#include "engine/platform/WindowState.h"

#include <SDL.h>

namespace Kest3 {
namespace {

DebugMenuOpener& opener() {
    // A function-local static built on first use; it stays empty until SetDebugMenuOpener installs
    // one.
    static DebugMenuOpener o;
    return o;
}

bool* flagFor(DebugFlags& flags, int id) {
    switch (id) {
    case DebugMenuIgnoreAsserts: return &flags.ignoreAllAsserts;
    case DebugMenuIgnoreErrors: return &flags.ignoreAllErrors;
    case DebugMenuIgnoreWarnings: return &flags.ignoreAllWarnings;
    case DebugMenuShowStatusLine: return &flags.showStatusLine;
    case DebugMenuFreeCamera: return &flags.freeCameraOverride;
    default: return nullptr;
    }
}

// SDL message boxes have no check marks, so the state is written into the button text.
int showMessageBox(const std::vector<DebugMenuEntry>& entries) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    // Each button reports its entry's id; the text pointers borrow from entries, which must
    // outlive the call.
    for (const DebugMenuEntry& e : entries) buttons.push_back({0, e.id, e.text.c_str()});
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, DebugMenuCancel, "Cancel"});
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = detail::WindowStateRef().window;
    box.title = "Debug";
    box.message = "Debug switches";
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int chosen = DebugMenuCancel;
    // A box that fails to show counts as cancel, so no switch changes.
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return DebugMenuCancel;
    return chosen;
}

} // namespace

DebugFlags& GetDebugFlags() {
    static DebugFlags flags;
    return flags;
}

std::vector<DebugMenuEntry> DebugMenuEntries(const DebugFlags& flags) {
    static const std::pair<int, const char*> items[] = {
        {DebugMenuIgnoreAsserts, "Ignore all asserts (dangerous)"},
        {DebugMenuIgnoreErrors, "Ignore all errors"},
        {DebugMenuIgnoreWarnings, "Ignore all warnings"},
        {DebugMenuShowStatusLine, "Show status line"},
        {DebugMenuFreeCamera, "Free camera override"},
    };
    std::vector<DebugMenuEntry> entries;
    // flagFor takes a non-const reference, hence the copy; only reads happen on it.
    DebugFlags copy = flags;
    for (const auto& [id, name] : items)
        entries.push_back({id, std::string(*flagFor(copy, id) ? "[x] " : "[ ] ") + name});
    return entries;
}

void ApplyDebugMenuChoice(DebugFlags& flags, int id) {
    bool* flag = flagFor(flags, id);
    if (!flag) return;
    *flag = !*flag;
    // Only this toggle raises statusLineChanged; nothing in this file clears it.
    if (id == DebugMenuShowStatusLine) flags.statusLineChanged = true;
}

void SetDebugMenuOpener(DebugMenuOpener o) { opener() = std::move(o); }

void OpenDebugMenu() {
    DebugFlags& flags = GetDebugFlags();
    std::vector<DebugMenuEntry> entries = DebugMenuEntries(flags);
    int id = opener() ? opener()(entries) : showMessageBox(entries);
    ApplyDebugMenuChoice(flags, id);
}

} // namespace Kest3
