/*
 * Builds the art folders of the sneaking crossings and drives a running crossing frame by frame on
 * the tests' fake clock, so each step lands where a test expects it. There are two kinds of frame:
 * stillFrame draws and pumps input without moving the clock, and tick moves the clock first. look,
 * clickStill, tickUntil and the walking helpers are all built from these two. The clock is shared
 * state: startSneakClock must run before startCrossing, and stopFakeClock before the crossing is
 * destroyed, which expectReachesExit does in that order.
 */
#include "SneakFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenBoardFixtures.h"
#include "content/OggWriter.h"
#include "content/Synth.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/ShellGlobals.h"
#include "support/DrivenInput.h"

namespace mgtest {

// Zelka0 is a plain picture, while Zelka1 to Zelka<pathLength-2> are buttons. For pathLength 5
// that is Zelka0 plus three buttons at spotX 150, 260 and 370. Only the one control whose name
// equals `without` is left out.
qfcontent::ArtFolder sneakBoard(int pathLength, const std::string& danger, const std::string& without) {
    qfcontent::ArtFolder f(1024, 768);
    addPicture(f, "ground", 0, 0, solid(1024, 768, kGround));
    auto part = [&](const std::string& name, auto&& add) {
        if (name != without) add();
    };
    part("Zelka0", [&] { addPicture(f, "Zelka0", spotX(0), kSpotY, solid(kSpotSize, kSpotSize, kSpotUsed)); });
    for (int k = 1; k <= pathLength - 2; ++k) {
        const std::string name = "Zelka" + std::to_string(k);
        part(name, [&] { addButton(f, name, spotX(k), kSpotY, kSpotSize, kSpotSize, kSpot, kSpotUsed); });
    }
    part("Kard_OK", [&] { addPicture(f, "Kard_OK", kMarkX, kMarkY, solid(100, 100, kSafe)); });
    part("Kard_BAD", [&] { addPicture(f, "Kard_BAD", kMarkX, kMarkY, solid(100, 100, kDanger)); });
    part("Kard0", [&] { addPicture(f, "Kard0", 20, 20, solid(20, 20, kSpot)); });
    part("end", [&] { addButton(f, "end", kExitX, kExitY, 100, 100, kExit, kExit); });
    // The group tagged r1 carries the danger descriptor. Its image layer is a 4 x 4 square in the
    // ground colour at the bottom-right corner, away from the spots, marks and exit.
    if (!danger.empty()) {
        f.beginGroup("<xi=r1 " + danger + ">");
        f.addLayer("r1_death.png", "<ondeath=reset>", 0, 0, qfcontent::Image(1, 1));
        f.addLayer("r1.png", "<image>", 1016, 760, solid(4, 4, kGround));
        f.endGroup();
    }
    return f;
}

void writeStonesSound() {
    const std::filesystem::path path =
        std::filesystem::path(dataRoot()) / "Data/Sounds/spadajace_kamienie_10sekund.ogg";
    std::filesystem::create_directories(path.parent_path());
    // An ASSERT in this void helper returns only from the helper on failure; the calling test
    // keeps running unless it checks for a fatal failure.
    ASSERT_TRUE(qfcontent::writeOggVorbis(path, qfcontent::steadyTone(6.0f, 300.0f, 0.4f)));
}

void startSneakClock() {
    // Each run of a test uses far less than this much of the clock.
    static int64_t nextStart = 1000000;
    qftest::startFakeClock(nextStart);
    nextStart += 10000000;
}

void stillFrame(RUV::IGameItem& game) {
    Kest3::BeginFrame();
    game.frame();
    Kest3::GetRender()->EndFrame(0, 1);
    // The pump comes last, so input queued during this frame reaches the game only in the next
    // frame.
    Kest3::PumpEvents();
}

std::vector<uint32_t> look(RUV::IGameItem& game) {
    stillFrame(game);
    return grab(game);
}

void tick(RUV::IGameItem& game, int64_t ms) {
    qftest::advanceClock(ms);
    stillFrame(game);
}

// done is checked before every tick and once after the last, so a condition that already holds
// costs no frame. At most maxFrames frames of `ms` each pass; by default that is 600 × 17 ms, or
// 10.2 s of game time.
bool tickUntil(RUV::IGameItem& game, const std::function<bool()>& done, int maxFrames, int64_t ms) {
    for (int n = 0; n < maxFrames; ++n) {
        if (done()) return true;
        tick(game, ms);
    }
    return done();
}

void clickStill(RUV::IGameItem& game, int x, int y) {
    pointerTo(x, y);
    stillFrame(game);
    pointerDown(x, y);
    stillFrame(game);
    pointerUp(x, y);
    // The pump folds the release in at the end of this frame; the board sees it in the next and
    // reports the click in the one after.
    for (int n = 0; n < 3; ++n) stillFrame(game);
}

void useHintStill(RUV::IGameItem& game) {
    // The charge base is written through the returned reference; placing it 120000 ms in the past
    // is what fills the meter before the click.
    RUV::HintChargeBase() = Kest3::TimeMillis() - 120000;
    clickStill(game, kHintX, kHintY);
}

void leaveStill(RUV::IGameItem& game) {
    clickStill(game, kMenuX, kMenuY);
    for (int n = 0; n < 30; ++n) tick(game, 17);  // the popup fades in
    clickStill(game, kYesX, kYesY);
}

void closePane(RUV::Minigame::SneakRun& game) {
    using RUV::SceneInterface;
    // The open pane is read before the slide-in frames so the matching close button is chosen: the
    // dialog if it is not hidden, otherwise the help box.
    const bool dialog = game.interface().paneState(SceneInterface::Dialog) != RUV::InterfacePane::Hidden;
    for (int n = 0; n < 30; ++n) tick(game, 17);  // the box slides in
    if (dialog) {
        clickStill(game, kDialogCloseX, kDialogCloseY);
    } else {
        clickStill(game, kHelpCloseX, kHelpCloseY);
    }
    ASSERT_TRUE(tickUntil(game, [&] { return !game.interface().modalOpen(); }));
}

void startCrossing(RUV::Minigame::SneakRun& game, const std::string& main, bool wide) {
    Run run{.main = main, .wide = wide};
    game.start(run.args());
    ASSERT_FALSE(game.isFinished()) << main;
    ASSERT_TRUE(tickUntil(game, [&] { return game.interface().modalOpen(); }))
        << "the crossing introduces itself once its board is in";
    closePane(game);
}

// Each phase waits at most 400 steps. If the danger never comes on within the first 400, the
// function still returns true, after 400 steps of clock.
bool untilSafePhase(RUV::Minigame::SneakRun& game) {
    for (int n = 0; n < 400 && !game.danger(); ++n) tick(game);
    for (int n = 0; n < 400 && game.danger(); ++n) tick(game);
    return !game.danger();
}

// For pathLength 5 and walkSteps 16, spots 1 to 3 are clicked in turn, each moving her to 2, 3 and
// 4 one step later. She then stays on 4 for 15 more steps and reaches 5, the exit, on the 16th.
// Any position off that schedule returns false at once.
bool walkToExit(RUV::Minigame::SneakRun& game, int walkSteps) {
    const int n = game.pathLength();
    for (int k = 1; k <= n - 2; ++k) {
        if (!tickUntil(game, [&] { return !game.danger(); }, 400, kStepMs)) return false;
        // The clock stands while the click goes in, so the danger cannot come on meanwhile.
        clickSpot(game, k);
        tick(game);
        if (game.position() != k + 1) return false;
    }
    for (int s = 1; s < walkSteps; ++s) {
        tick(game);
        if (game.position() != n - 1) return false;
    }
    tick(game);
    return game.position() == n;
}

void expectReachesExit(RUV::Minigame::SneakRun& game, const std::string& main, bool wide, int pathLength,
                       int walkSteps) {
    SCOPED_TRACE(main + (wide ? " wide" : ""));
    startSneakClock();
    startCrossing(game, main, wide);
    EXPECT_EQ(game.pathLength(), pathLength);
    EXPECT_TRUE(walkToExit(game, walkSteps));
    EXPECT_TRUE(looks(pixel(look(game), kExitX + 50, kExitY + 50), kExit));
    // This follows the same order as SneakTest::TearDown: the real clock runs again before destroy
    // stops the sounds.
    qftest::stopFakeClock();
    game.destroy();
}

} // namespace mgtest
