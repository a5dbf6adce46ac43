// The debug menu's choices and the Shift+F12 chord that opens it.
#include "engine/platform/DebugMenu.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowState.h"

#include <gtest/gtest.h>

namespace {

using namespace Kest3;

// Each case applies its choice ids in order to default flags, and an empty want means default
// flags. Every valid id toggles one switch. The status-line toggle also sets statusLineChanged,
// and a second toggle leaves it set. Id 4, cancel and unknown ids change nothing.
TEST(DebugMenu, ChoicesToggleTheirSwitch) {
    struct Case {
        const char* name;
        std::vector<int> choices;
        DebugFlags want;
    };
    const Case cases[] = {
        {"asserts", {1}, {true, false, false, false, false, false}},
        {"errors twice is off again", {2, 2}, {false, false, false, false, false, false}},
        {"warnings", {3}, {false, false, true, false, false, false}},
        {"status line sets the changed marker", {5}, {false, false, false, true, false, true}},
        {"status line twice keeps the marker", {5, 5}, {false, false, false, false, false, true}},
        {"free camera", {6}, {false, false, false, false, true, false}},
        {"cancel", {DebugMenuCancel}, {}},
        {"the separator's id is no choice", {4}, {}},
        {"unknown id", {99, -1}, {}},
    };
    for (const Case& c : cases) {
        DebugFlags flags;
        for (int id : c.choices) ApplyDebugMenuChoice(flags, id);
        EXPECT_EQ(flags.ignoreAllAsserts, c.want.ignoreAllAsserts) << c.name;
        EXPECT_EQ(flags.ignoreAllErrors, c.want.ignoreAllErrors) << c.name;
        EXPECT_EQ(flags.ignoreAllWarnings, c.want.ignoreAllWarnings) << c.name;
        EXPECT_EQ(flags.showStatusLine, c.want.showStatusLine) << c.name;
        EXPECT_EQ(flags.freeCameraOverride, c.want.freeCameraOverride) << c.name;
        EXPECT_EQ(flags.statusLineChanged, c.want.statusLineChanged) << c.name;
    }
}

// Five entries, one per switch, with ids 1, 2, 3, 5 and 6 and no id 4. Each is marked [x] when its
// switch is on.
TEST(DebugMenu, EntriesShowTheSwitchesInMenuOrder) {
    DebugFlags flags;
    flags.ignoreAllErrors = true;
    flags.freeCameraOverride = true;
    std::vector<DebugMenuEntry> entries = DebugMenuEntries(flags);
    ASSERT_EQ(entries.size(), 5u);
    const std::pair<int, const char*> want[] = {
        {1, "[ ] Ignore all asserts (dangerous)"}, {2, "[x] Ignore all errors"}, {3, "[ ] Ignore all warnings"},
        {5, "[ ] Show status line"}, {6, "[x] Free camera override"},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].id, want[i].first);
        EXPECT_EQ(entries[i].text, want[i].second);
    }
}

// Resets input and the shared debug flags around every test. It installs an opener that counts
// calls, keeps the entries shown and answers choice_, so no real menu appears.
class DebugMenuChord : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInputForTesting();
        GetDebugFlags() = DebugFlags{};
        SetDebugMenuOpener([this](const std::vector<DebugMenuEntry>& entries) {
            ++opened_;
            shown_ = entries;
            return choice_;
        });
    }
    void TearDown() override {
        SetDebugMenuOpener(nullptr);
        GetDebugFlags() = DebugFlags{};
        ResetInputForTesting();
    }
    static SDL_Event f12(Uint32 type, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_F12;
        e.key.keysym.scancode = SDL_SCANCODE_F12;
        e.key.keysym.mod = mod;
        return e;
    }
    int opened_ = 0;
    // Ignoring errors is the default answer, so an opened menu leaves ignoreAllErrors set.
    int choice_ = DebugMenuIgnoreErrors;
    std::vector<DebugMenuEntry> shown_;
};

TEST_F(DebugMenuChord, LeftShiftF12OpensTheMenuAndTheKeyNeverReachesTheGame) {
    detail::DispatchSdlEvent(f12(SDL_KEYDOWN, KMOD_LSHIFT));
    UpdateInput(~0ull);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(shown_.size(), 5u);
    EXPECT_TRUE(GetDebugFlags().ignoreAllErrors);
    // 123 is the code F12 gets in the EventTranslate table. 0 here means the chord was swallowed.
    EXPECT_EQ(KeyState(123), 0);
}

TEST_F(DebugMenuChord, CancellingChangesNothing) {
    choice_ = DebugMenuCancel;
    detail::DispatchSdlEvent(f12(SDL_KEYDOWN, KMOD_LSHIFT));
    // The opener runs during dispatch itself, with no UpdateInput call.
    EXPECT_EQ(opened_, 1);
    DebugFlags none;
    EXPECT_EQ(GetDebugFlags().ignoreAllErrors, none.ignoreAllErrors);
    EXPECT_EQ(GetDebugFlags().statusLineChanged, none.statusLineChanged);
}

// Without shift, F12 passes through as key 123, down and then up after each UpdateInput.
TEST_F(DebugMenuChord, F12AloneIsAnOrdinaryKey) {
    detail::DispatchSdlEvent(f12(SDL_KEYDOWN, 0));
    UpdateInput(~0ull);
    EXPECT_EQ(opened_, 0);
    EXPECT_EQ(KeyState(123), 1);
    detail::DispatchSdlEvent(f12(SDL_KEYUP, 0));
    UpdateInput(~0ull);
    EXPECT_EQ(KeyState(123), 0);
}

} // namespace
