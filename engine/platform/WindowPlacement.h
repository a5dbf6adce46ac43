#pragma once
#include <optional>
#include <vector>

namespace Kest3 {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Bottom() const { return y + height; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct PlacementInput {
    std::vector<ScreenRect> monitors;
    std::vector<ScreenRect> otherEngineWindows;  // outer rectangles of other windows of this program
    std::optional<ScreenRect> console;
    int outerWidth = 0, outerHeight = 0;
};

struct Placement {
    bool useDefault = true;                // let the window system place the window
    int x = 0, y = 0;                      // outer top-left otherwise
    std::optional<ScreenRect> console;     // where the console moves, when there is one
};

// Where a windowed-mode window goes: a second instance opens centred on the first monitor that holds
// no other instance's top-left corner, and a console window is tucked under it.
Placement PlaceWindow(const PlacementInput& input);

} // namespace Kest3
