// Full-screen display-mode choice over a listed set of modes.
#include "engine/platform/DisplayModes.h"

#include <gtest/gtest.h>

namespace {

using Kest3::ChooseFullScreenMode;
using Kest3::DisplayModeInfo;

// Describes one chooser run. refused lists the modes the apply callback turns down, and wantTried
// is the exact order in which modes must be offered to it.
struct ModeCase {
    const char* name;
    std::vector<DisplayModeInfo> modes;
    DisplayModeInfo desktop;
    int requestWidth, requestHeight;
    std::vector<DisplayModeInfo> refused;  // modes the display will not take
    bool applied;
    DisplayModeInfo want;      // the applied mode
    int wantWidth, wantHeight;
    std::vector<DisplayModeInfo> wantTried;
};

// Field-by-field equality over all four fields, used for chosen, refused and tried modes.
bool same(const DisplayModeInfo& a, const DisplayModeInfo& b) {
    return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate && a.bitsPerPixel == b.bitsPerPixel;
}

// The cases fix these rules. A mode must match the size and the desktop's bits per pixel, and the
// highest refresh is tried first, but not above the larger of the desktop's rate and 60. A request
// with no exact mode drops to the largest mode inside it: 1024x819 gets 1024x768, since 1280x720
// is too wide. A refusal moves to the next candidate. When nothing is taken, the result is the
// desktop's size with applied false.
TEST(DisplayModeChoice, Table) {
    const DisplayModeInfo desktop60{1920, 1080, 60, 24};
    const ModeCase cases[] = {
        {"exact size, highest allowed refresh first",
         {{1024, 768, 60, 24}, {1024, 768, 75, 24}, {1920, 1080, 60, 24}}, {1920, 1080, 75, 24}, 1024, 768, {},
         true, {1024, 768, 75, 24}, 1024, 768, {{1024, 768, 75, 24}}},
        {"refresh above the desktop's is skipped",
         {{1024, 768, 60, 24}, {1024, 768, 85, 24}}, desktop60, 1024, 768, {},
         true, {1024, 768, 60, 24}, 1024, 768, {{1024, 768, 60, 24}}},
        {"a slow desktop still allows 60 Hz",
         {{1024, 768, 60, 24}, {1024, 768, 70, 24}}, {1920, 1080, 50, 24}, 1024, 768, {},
         true, {1024, 768, 60, 24}, 1024, 768, {{1024, 768, 60, 24}}},
        {"other bits per pixel are skipped",
         {{1024, 768, 60, 16}, {1024, 768, 60, 24}}, desktop60, 1024, 768, {},
         true, {1024, 768, 60, 24}, 1024, 768, {{1024, 768, 60, 24}}},
        {"request clamped to the largest mode that fits",
         {{800, 600, 60, 24}, {1024, 768, 60, 24}, {1280, 720, 60, 24}}, desktop60, 1024, 819, {},
         true, {1024, 768, 60, 24}, 1024, 768, {{1024, 768, 60, 24}}},
        {"a refused mode falls to the next",
         {{1024, 768, 60, 24}, {1024, 768, 50, 24}}, desktop60, 1024, 768, {{1024, 768, 60, 24}},
         true, {1024, 768, 50, 24}, 1024, 768, {{1024, 768, 60, 24}, {1024, 768, 50, 24}}},
        {"nothing fits: the desktop's size, no mode change",
         {{1920, 1080, 60, 24}}, desktop60, 1024, 768, {},
         false, {}, 1920, 1080, {}},
        {"every mode refused: the desktop's size",
         {{1024, 768, 60, 24}}, desktop60, 1024, 768, {{1024, 768, 60, 24}},
         false, {}, 1920, 1080, {{1024, 768, 60, 24}}},
        {"an unknown refresh rate counts as 0",
         {{1024, 768, 0, 24}}, {1024, 768, 0, 24}, 1024, 768, {},
         true, {1024, 768, 0, 24}, 1024, 768, {{1024, 768, 0, 24}}},
        {"no modes listed", {}, desktop60, 1024, 768, {}, false, {}, 1920, 1080, {}},
    };
    for (const ModeCase& c : cases) {
        std::vector<DisplayModeInfo> tried;
        // The apply callback records each offered mode and refuses those listed in refused.
        auto choice = ChooseFullScreenMode(c.modes, c.desktop, c.requestWidth, c.requestHeight,
                                           [&](const DisplayModeInfo& m) {
                                               tried.push_back(m);
                                               for (const DisplayModeInfo& r : c.refused)
                                                   if (same(r, m)) return false;
                                               return true;
                                           });
        EXPECT_EQ(choice.applied, c.applied) << c.name;
        // Unapplied cases leave want empty, so the mode is compared only when one was applied.
        // Width and height are always checked.
        if (c.applied) {
            EXPECT_TRUE(same(choice.mode, c.want)) << c.name;
        }
        EXPECT_EQ(choice.width, c.wantWidth) << c.name;
        EXPECT_EQ(choice.height, c.wantHeight) << c.name;
        // Asserting on the count keeps the loop below within wantTried.
        ASSERT_EQ(tried.size(), c.wantTried.size()) << c.name;
        for (size_t i = 0; i < tried.size(); ++i) EXPECT_TRUE(same(tried[i], c.wantTried[i])) << c.name << " #" << i;
    }
}

} // namespace
