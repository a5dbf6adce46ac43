// Where a windowed-mode window opens when other instances or a console are around.
#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

using namespace Kest3;

// Runs each row through PlaceWindow and compares the result; the two monitors sit side by side,
// and the right one starts at x 1920.
TEST(WindowPlacement, Table) {
    const ScreenRect left{0, 0, 1920, 1080};
    const ScreenRect right{1920, 0, 1280, 1024};
    // One row holds the input, whether the window system should choose the position, the expected
    // window corner and the expected console rectangle.
    struct Case {
        const char* name;
        PlacementInput in;
        bool useDefault;
        int x, y;
        std::optional<ScreenRect> console;
    };
    // In the second row, a second instance beside one on the left monitor is centred on the right:
    // x = 1920 + (1280 - 1030) / 2, and y = (1024 - 800) / 2 = 112. In the fourth row, the window
    // gets x = (1920 - 1030) / 2 = 445, and the console starts at 80 + 800 = 880 and ends at the
    // monitor's bottom edge, 1080.
    const Case cases[] = {
        {"alone: the window system decides", {{left, right}, {}, std::nullopt, 1030, 800}, true, 0, 0, std::nullopt},
        {"second instance: next free monitor, centred",
         {{left, right}, {{100, 100, 1030, 800}}, std::nullopt, 1030, 800}, false, 1920 + 125, 112, std::nullopt},
        {"every monitor holds an instance", {{left, right}, {{10, 10, 5, 5}, {2000, 10, 5, 5}}, std::nullopt, 1030, 800},
         true, 0, 0, std::nullopt},
        {"console alone moves under the centred window",
         {{left}, {}, ScreenRect{50, 50, 600, 200}, 1030, 800}, false, 445, 80, ScreenRect{445, 880, 600, 200}},
        {"a tall console is cut to the room below the window",
         {{left}, {}, ScreenRect{0, 0, 700, 900}, 1030, 800}, false, 445, 0, ScreenRect{445, 800, 700, 280}},
        {"a tall console on a small monitor keeps its height",
         {{{0, 0, 1280, 900}}, {}, ScreenRect{0, 0, 700, 500}, 1030, 800}, false, 125, 0, ScreenRect{125, 400, 700, 500}},
    };
    for (const Case& c : cases) {
        Placement p = PlaceWindow(c.in);
        EXPECT_EQ(p.useDefault, c.useDefault) << c.name;
        // A default placement has no position to compare, so the x, y and console of those rows
        // are not checked.
        if (p.useDefault) continue;
        EXPECT_EQ(p.x, c.x) << c.name;
        EXPECT_EQ(p.y, c.y) << c.name;
        // A mismatch here ends the whole test and skips the later rows; it also keeps the
        // dereferences below from touching an empty optional.
        ASSERT_EQ(p.console.has_value(), c.console.has_value()) << c.name;
        if (c.console) {
            EXPECT_EQ(p.console->x, c.console->x) << c.name;
            EXPECT_EQ(p.console->y, c.console->y) << c.name;
            EXPECT_EQ(p.console->width, c.console->width) << c.name;
            EXPECT_EQ(p.console->height, c.console->height) << c.name;
        }
    }
}

} // namespace
