// The demo's minigames as a player sees them: every board's title and the interface's menu button show
// their text whole, inside their pictures and not cut at the pictures' edges.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "DemoFiles.h"
#include "LayerSpots.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceEvents.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/ShellGlobals.h"
#include "game/minigame/Checkers.h"
#include "game/minigame/Circles.h"
#include "game/minigame/Mastermind.h"
#include "game/minigame/Puzzle.h"
#include "game/sound/SoundManager.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"
#include "support/BuiltDemo.h"

namespace {

using qfe2e::Box;

// The colour the demo letters its titles and captions in.
constexpr qftest::Rgba kLettering{236, 214, 160};
constexpr int kLetteringTolerance = 40;

bool lettered(const std::vector<uint32_t>& screen, int x, int y) {
    return qftest::near(screen, x, y, kLettering, kLetteringTolerance);
}

int letteredIn(const std::vector<uint32_t>& screen, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += lettered(screen, x, y) ? 1 : 0;
    }
    return count;
}

struct Board {
    const char* folder;  // below Data
    const char* main;    // the story line's main argument
    const char* titleKey;
    bool wide;
    bool helpAtStart;  // the help box the board opens at its start covers the title until closed
    std::function<std::unique_ptr<RUV::IGameItem>()> make;
};

class DemoMinigameTexts : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string failure = qftest::copyBuiltDemo(dir_.path());
        ASSERT_TRUE(failure.empty()) << failure;
        workingDir_ = std::make_unique<qftest::ScopedWorkingDir>(dir_.path());
        RUV::GlobalLanguageTable().setFileName("Data/lang.txt");
        ASSERT_TRUE(qftest::startRender());
        ASSERT_TRUE(RUV::BlankPicture().Load("Data/blank.png"));
        ASSERT_TRUE(Kest3::SoundInit());
        RUV::SoundManager::Instance().reset();
    }
    void TearDown() override {
        RUV::SoundManager::Instance().unregisterAll();
        Kest3::SoundShutdown();
    }
    std::filesystem::path data(const std::string& relative) const { return dir_.path() / "Data" / relative; }

    qftest::TempDir dir_;
    std::unique_ptr<qftest::ScopedWorkingDir> workingDir_;
};

// The interface's help and dialog boxes share one close button.
constexpr int kCloseX = 754, kCloseY = 112;

void pointer(int32_t kind, int x, int y) {
    Kest3::DeviceEvent e;
    e.kind = kind;
    e.time = static_cast<uint64_t>(Kest3::TimeMicros());
    e.x = x;
    e.y = y;
    e.buttons = 1;
    Kest3::QueueDeviceEvent(e);
}

// One frame on a screen cleared to black, so nothing of an earlier board shows through.
std::vector<uint32_t> grab(RUV::IGameItem& game) {
    qftest::beginCleanFrame();
    game.frame();
    std::vector<uint32_t> screen = qftest::endFrameAndGrab();
    Kest3::PumpEvents();
    return screen;
}

void runFor(RUV::IGameItem& game, std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    int frames = 0;
    // A few frames at least, so every event queued before is seen by the game.
    while (frames < 3 || std::chrono::steady_clock::now() < until) {
        grab(game);
        ++frames;
    }
}

TEST_F(DemoMinigameTexts, EveryTitleAndTheMenuButtonShowTheirTextWhole) {
    const Board boards[] = {
        {"mg_code", "mg_code", "title", false, false, [] { return std::make_unique<RUV::Minigame::Mastermind>(); }},
        {"mg_code_169", "mg_code", "title", true, false, [] { return std::make_unique<RUV::Minigame::Mastermind>(); }},
        {"mg_chest", "mg_chest", "title", false, false, [] { return std::make_unique<RUV::Minigame::Mastermind>(); }},
        {"mg_chest_169", "mg_chest", "title", true, false, [] { return std::make_unique<RUV::Minigame::Mastermind>(); }},
        {"mg_rings", "mg_rings", "title", false, false, [] { return std::make_unique<RUV::Minigame::Circles>(); }},
        {"mg_rings_169", "mg_rings", "title", true, false, [] { return std::make_unique<RUV::Minigame::Circles>(); }},
        {"mg_chart", "mg_chart", "title", false, true, [] { return std::make_unique<RUV::Minigame::Puzzle>(); }},
        {"mg_chart_169", "mg_chart", "title", true, true, [] { return std::make_unique<RUV::Minigame::Puzzle>(); }},
        {"mg_draughts", "data/mg_draughts", "background", false, false,
         [] { return std::make_unique<RUV::Minigame::Checkers>(); }},
        {"mg_potions", "data/mg_potions", "background", false, false,
         [] { return std::make_unique<RUV::Minigame::Mikstury>(); }},
    };
    for (const Board& b : boards) {
        SCOPED_TRACE(b.folder);
        Box title;
        for (const qfe2e::LayerSpot& spot : qfe2e::layerSpots(data(b.folder), b.titleKey)) {
            if (spot.picture.filename() == "title.png") title = spot.box;
        }
        ASSERT_GT(title.w, 0) << "the board has a title picture";
        const std::string interface = b.wide ? "MinigameInterface_169" : "MinigameInterface";
        const std::vector<qfe2e::LayerSpot> menu = qfe2e::layerSpots(data(interface), "textarea", "menu");
        ASSERT_EQ(menu.size(), 1u);
        const Box button = menu[0].box;

        std::unique_ptr<RUV::IGameItem> game = b.make();
        ParamList line;
        RUV::IGameItem::StartArgs args;
        args.main = b.main;
        args.interface = "MinigameInterface";
        args.line = &line;
        args.wide = b.wide;
        game->start(args);
        // The pictures come from the background loader: wait, bounded by time, until both show.
        std::vector<uint32_t> screen;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            screen = grab(*game);
        } while (std::chrono::steady_clock::now() < until &&
                 (letteredIn(screen, title.x, title.y, title.x + title.w, title.y + title.h) == 0 ||
                  !lettered(screen, button.x + 1, button.centreY())));

        if (b.helpAtStart) {
            // As a player does: wait for the box to slide in, close it, and wait for it to slide out.
            runFor(*game, std::chrono::milliseconds(600));
            pointer(Kest3::DevicePointerMoved, kCloseX, kCloseY);
            runFor(*game, std::chrono::milliseconds(50));
            pointer(Kest3::DeviceButtonDown, kCloseX, kCloseY);
            runFor(*game, std::chrono::milliseconds(50));
            pointer(Kest3::DeviceButtonUp, kCloseX, kCloseY);
            runFor(*game, std::chrono::milliseconds(600));
            screen = grab(*game);
        }
        EXPECT_GT(letteredIn(screen, title.x, title.y, title.x + title.w, title.y + title.h), 0)
            << "the title shows its lettering";
        EXPECT_EQ(letteredIn(screen, title.x, title.y, title.x + 1, title.y + title.h), 0)
            << "the title is cut at its left edge";
        EXPECT_EQ(letteredIn(screen, title.x + title.w - 1, title.y, title.x + title.w, title.y + title.h), 0)
            << "the title is cut at its right edge";
        // Inside the plate's rim and its rounded corners only the caption has the lettering's colour.
        const int insetX = button.h / 2, insetY = 6;
        EXPECT_GT(letteredIn(screen, button.x + insetX, button.y + insetY, button.x + button.w - insetX,
                             button.y + button.h - insetY),
                  0)
            << "the menu button shows its caption";
        game->destroy();
    }
}

} // namespace
