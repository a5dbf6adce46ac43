// Pick the right one in a real window: the doors' keys and the sword's four screens clicked through
// the input pipeline, the screens moved by the art's own links, judged by the minigame's state, its
// console lines and the pixels drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MinigameHarness.h"
#include "ScreenBoardFixtures.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "game/minigame/Kurz.h"
#include "game/sound/SoundManager.h"
#include "support/CaptureStdout.h"

using RUV::Minigame::Kurz;
using qfcontent::argb;

namespace {

// Every screen's ground has its own colour from groundOf. One pixel at (1000, 740) therefore
// identifies the current screen: it lies right of the last candidate, which ends at x 980, and
// below every other picture.
constexpr qfcontent::Argb kObject = argb(255, 150, 150, 160), kMark = argb(255, 240, 220, 40),
                          kTurned = argb(255, 220, 60, 60), kFaded = argb(255, 90, 90, 200);
constexpr int kRowY = 300, kMarkY = 500;
const std::string kDoor = "MG_R4_door";

// Candidates are 60 pixels wide at a 75-pixel pitch: candidate 1 starts at x 20 and candidate 13
// at x 920.
int objectX(int k) { return 20 + (k - 1) * 75; }
qfcontent::Argb groundOf(int screen) { return argb(255, 20 + 25 * screen, 40, 60); }

// One screen of candidates "<object>1" … "<object><count>"; the right one links to `next`.
qfcontent::ArtFolder row(int screen, const std::string& object, int count, const std::string& next) {
    qfcontent::ArtFolder f(1024, 768);
    mgtest::addPicture(f, "ground", 0, 0, mgtest::solid(1024, 768, groundOf(screen)));
    for (int k = 1; k <= count; ++k) {
        // Only candidate 1 carries the link to the next screen, so it is the right pick, and a
        // pick of any other candidate is wrong.
        mgtest::addButton(f, object + std::to_string(k), objectX(k), kRowY, 60, 120, kObject, kObject,
                          k == 1 ? next : "");
    }
    return f;
}

// Door d: its keys, the "chosen" mark and the blinking "faded" picture; door 7 also shows the key
// turned in the lock. Door 3 carries one key more than its row counts, which is no pick at all.
qfcontent::ArtFolder doorScreen(int d, bool wide) {
    // Door 7 links nowhere, so its right key ends the run instead of moving on.
    const std::string next = d < 7 ? kDoor + std::to_string(d + 1) + (wide ? "_169" : "") : "";
    // Doors 1 to 7 hold 12 down to 6 keys by 13 - d, except door 3, which gets 11 where the
    // formula gives 10.
    qfcontent::ArtFolder f = row(d, "klucz", d == 3 ? 11 : 13 - d, next);
    mgtest::addPicture(f, "chosen", 100, kMarkY, mgtest::solid(60, 60, kMark));
    mgtest::addPicture(f, "faded", 900, 40, mgtest::solid(60, 60, kFaded));
    if (d == 7) mgtest::addPicture(f, "przekrecone", 400, kMarkY, mgtest::solid(120, 60, kTurned));
    return f;
}

void writeDoors(const std::string& suffix, int withoutRightKey = 0) {
    for (int d = 1; d <= 7; ++d) {
        qfcontent::ArtFolder f = doorScreen(d, !suffix.empty());
        // The replacement row names its buttons klucz21 to klucz23, so that door has no klucz1 and
        // also loses its "chosen" and "faded" pictures.
        if (d == withoutRightKey) f = row(d, "klucz2", 3, "");
        mgtest::writeBoard("Data/" + kDoor + std::to_string(d) + suffix, f);
    }
}

// The sword's screens in the order the right picks link them: sword, coin, ring, key.
struct SwordScreen {
    const char* screen;
    const char* object;
    int count;
};
constexpr SwordScreen kSword[] = {{"MG_R1_miecz", "miecz", 4},
                                  {"MG_R1_moneta", "moneta", 9},
                                  {"MG_R1_pierscien", "pierscien", 13},
                                  {"MG_R1_klucz", "klucz", 8}};

void writeSword(const std::string& suffix) {
    for (int i = 0; i < 4; ++i) {
        // Each link carries the same suffix as the folders being written, so a wide sword run
        // stays on wide screens.
        const std::string next = i < 3 ? kSword[i + 1].screen + suffix : "";
        mgtest::writeBoard(std::string("Data/") + kSword[i].screen + suffix,
                           row(i + 1, kSword[i].object, kSword[i].count, next));
    }
}

class KurzRun : public ::testing::Test {
protected:
    // Written once for the whole suite. Only wide folders exist for the sword, and only narrow
    // ones for the doors.
    static void SetUpTestSuite() {
        writeDoors("");
        writeSword("_169");
    }
    void TearDown() override {
        if (started_) game_.destroy();
    }
    // Waits for the first screen to be shown, waits for the help box that opens by itself, then
    // closes it, so that later clicks reach the board and not the box.
    void start(const std::string& main, bool wide = false) {
        mgtest::Run run{.main = main, .wide = wide};
        game_.start(run.args());
        started_ = true;
        ASSERT_FALSE(game_.isFinished());
        ASSERT_TRUE(waitForScreen(game_.screens()->currentName()));
        ASSERT_TRUE(mgtest::runUntil(game_, [&] { return game_.interface().modalOpen(); }, 100))
            << "the help opens by itself once the first screen is in";
        mgtest::closeHelp(game_);
    }
    bool waitForScreen(const std::string& name) {
        return mgtest::runUntil(game_, [&] {
            // The current screen can be null while a screen loads, so the check guards against
            // that before asking for its name.
            Screen* screen = game_.screens()->current();
            return screen && screen->name() == name && screen->state() == Screen::Shown;
        });
    }
    // The screen reports a button's click at the update after the one that saw the release.
    void pick(int k) {
        // Clicks the middle of candidate k: x objectX(k) + 30 and y 360.
        mgtest::click(game_, objectX(k) + 30, kRowY + 60);
        mgtest::frame(game_);
    }
    bool groundShows(int screen) {
        return mgtest::looks(mgtest::pixel(mgtest::grab(game_), 1000, 740), groundOf(screen));
    }
    void closeDialog() {
        mgtest::settlePanes(game_);
        // The close click is sent only after settlePanes has run.
        mgtest::click(game_, mgtest::kDialogCloseX, mgtest::kDialogCloseY);
    }

    Kurz game_;
    // Lets TearDown skip destroy for a run that never started, or that the test has already
    // destroyed.
    bool started_ = false;
};

} // namespace

TEST_F(KurzRun, TheRightKeyOfEveryDoorLeadsOnAndDoorSevensKeyTurnsInTheLock) {
    start("MG_R4_door1");
    EXPECT_EQ(game_.art(), Kurz::Art::Doors);
    // Every door's mark starts hidden, which the wrong-key test relies on when it expects the
    // marks hidden again.
    for (int d = 1; d <= 7; ++d) EXPECT_TRUE(game_.screens()->isHidden(kDoor + std::to_string(d) + "/chosen"));
    for (int d = 1; d < 7; ++d) {
        qftest::CaptureStdout out;
        pick(1);
        // As loud as every other right pick (the sound master is the whole scale)...
        EXPECT_FLOAT_EQ(Kest3::GetEffectsVolume(), RUV::SoundManager::Instance().soundMaster());
        ASSERT_TRUE(waitForScreen(kDoor + std::to_string(d + 1)));
        // ...and once, however many rows the door has.
        EXPECT_EQ(mgtest::soundsStarted(out.text(), "dobry_klucz"), 1) << "door " << d;
        EXPECT_TRUE(groundShows(d + 1));
        EXPECT_FALSE(game_.reloadPending());
    }
    const std::string door7 = kDoor + "7";
    // The turned-key picture covers x 400 to 520 and y 500 to 560. Before the last pick its middle
    // still shows door 7's ground, so the picture starts hidden.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(mgtest::grab(game_), 460, kMarkY + 30), groundOf(7)));
    qftest::CaptureStdout out;
    pick(1);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "dobry_klucz"), 1);
    EXPECT_TRUE(game_.solved());
    EXPECT_FALSE(game_.isFinished()) << "the turned key waits for one more press";
    EXPECT_TRUE(game_.screens()->isHidden(door7 + "/klucz1"));
    const auto screen = mgtest::grab(game_);
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, 460, kMarkY + 30), kTurned));
    // The picked key is hidden, so its spot shows the ground.
    EXPECT_TRUE(mgtest::looks(mgtest::pixel(screen, objectX(1) + 30, kRowY + 60), groundOf(7)));
    // Only the left button ends it.
    for (uint8_t other : {uint8_t(2), uint8_t(4)}) {
        mgtest::buttonDown(600, 100, other);
        for (int n = 0; n < 5; ++n) mgtest::frame(game_);
        EXPECT_FALSE(game_.isFinished()) << "button " << int(other);
        mgtest::buttonUp(600, 100, other);
        for (int n = 0; n < 3; ++n) mgtest::frame(game_);
    }
    mgtest::pointerDown(600, 100);
    EXPECT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }, 10));
    mgtest::pointerUp(600, 100);
    EXPECT_FALSE(game_.leaveRequested());
}

TEST_F(KurzRun, AWrongKeySendsThePlayerBackToTheFirstDoorOnceTheDialogIsClosed) {
    // The "Data/" form of the argument starts the same pick as the bare name.
    start("Data/MG_R4_door1");
    pick(1);
    ASSERT_TRUE(waitForScreen(kDoor + "2"));
    pick(1);
    ASSERT_TRUE(waitForScreen(kDoor + "3"));
    // Marks are shown by hand here so that the reset after the wrong key can be seen to hide them
    // again.
    game_.screens()->show(kDoor + "2/chosen");
    game_.screens()->show(kDoor + "3/chosen");
    qftest::CaptureStdout none;
    // Door 3 has 11 key buttons, but the game treats only 13 - 3 = 10 of them as keys. Button 11
    // therefore plays no sound and triggers no reload.
    pick(11);
    EXPECT_EQ(mgtest::soundsStarted(none.text(), "zly_klucz"), 0) << "door 3's keys end at 10";
    EXPECT_FALSE(game_.reloadPending());

    qftest::CaptureStdout out;
    pick(9);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "zly_klucz"), 1);
    EXPECT_TRUE(game_.reloadPending());
    const auto& lines = game_.interface().dialogQueue().lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, u"Try again");
    EXPECT_EQ(lines.back().speaker, "L1");
    // Twenty frames with the dialog open show that the return to door 1, and its "UPS!" line, wait
    // for the dialog to close.
    for (int n = 0; n < 20; ++n) mgtest::frame(game_);
    EXPECT_EQ(game_.screens()->currentName(), kDoor + "3") << "the door stays while the line is shown";
    EXPECT_EQ(out.text().find("UPS!\n"), std::string::npos);
    closeDialog();
    ASSERT_TRUE(waitForScreen(kDoor + "1"));
    EXPECT_NE(out.text().find("UPS!\n"), std::string::npos);
    EXPECT_FALSE(game_.reloadPending());
    EXPECT_TRUE(groundShows(1));
    for (int d = 1; d <= 7; ++d) EXPECT_TRUE(game_.screens()->isHidden(kDoor + std::to_string(d) + "/chosen")) << d;
    EXPECT_FALSE(game_.isFinished());
}

// Each toggle is recorded as the window between the check before the change and the check that saw
// it.
TEST_F(KurzRun, TheDoorsFadedPicturesBlinkNoFasterThanEveryTwoHundredMilliseconds) {
    start("MG_R4_door1");
    const std::string faded = kDoor + "1/faded";
    // A toggle happened somewhere in the frame between the check before it and the check after it.
    struct Toggle {
        int64_t notBefore, notAfter;
    };
    std::vector<Toggle> toggles;
    bool hidden = game_.screens()->isHidden(faded);
    int64_t lastCheck = Kest3::TimeMillis();
    ASSERT_TRUE(mgtest::runUntil(game_, [&] {
        const int64_t now = Kest3::TimeMillis();
        if (game_.screens()->isHidden(faded) != hidden) {
            hidden = !hidden;
            toggles.push_back({lastCheck, now});
        }
        lastCheck = now;
        return toggles.size() >= 3;
    }));
    // For example, checks at 0 and 16 ms around one toggle and at 216 and 232 ms around the next
    // give 232 - 0 = 232, which passes.
    for (std::size_t i = 1; i < toggles.size(); ++i) EXPECT_GT(toggles[i].notAfter - toggles[i - 1].notBefore, 200);
}

TEST_F(KurzRun, TheSwordsRightPicksLeadToTheKeyWhoseRightPickEndsIt) {
    start("MG_R1_miecz", true);
    EXPECT_EQ(game_.art(), Kurz::Art::Sword);
    // The bare name resolves to a folder with "Data/" in front and "_169" after it, because the
    // run is wide.
    EXPECT_EQ(game_.folder(), "Data/MG_R1_miecz_169");
    for (int i = 0; i < 3; ++i) {
        qftest::CaptureStdout out;
        pick(1);
        EXPECT_EQ(mgtest::soundsStarted(out.text(), "dobry_miecz"), 1) << kSword[i].object;
        EXPECT_FALSE(game_.isFinished());
        ASSERT_TRUE(waitForScreen(std::string(kSword[i + 1].screen) + "_169"));
        // Sword screen i is built with row(i + 1), so the screen after it shows groundOf(i + 2).
        EXPECT_TRUE(groundShows(i + 2));
    }
    qftest::CaptureStdout out;
    pick(1);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "dobry_miecz"), 1);
    mgtest::frame(game_);
    EXPECT_TRUE(game_.isFinished()) << "no line is shown, so the right key ends it at once";
}

TEST_F(KurzRun, AWrongCoinSendsThePlayerBackToTheSword) {
    start("Data/MG_R1_miecz", true);
    pick(1);
    ASSERT_TRUE(waitForScreen("MG_R1_moneta_169"));
    qftest::CaptureStdout out;
    // 9 is the coin screen's last candidate, a wrong pick, so only the wrong-pick sound plays.
    pick(9);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "zly_miecz"), 1);
    EXPECT_EQ(mgtest::soundsStarted(out.text(), "dobry_miecz"), 0);
    closeDialog();
    ASSERT_TRUE(waitForScreen("MG_R1_miecz_169"));
    EXPECT_NE(out.text().find("UPS!\n"), std::string::npos);
    EXPECT_TRUE(groundShows(1));
}

TEST_F(KurzRun, TheHintEndsThePickAndTheLeavePopupLeavesIt) {
    start("MG_R4_door1");
    qftest::CaptureStdout out;
    mgtest::useHint(game_);
    mgtest::frame(game_);
    EXPECT_NE(out.text().find("sound tag:skip\n"), std::string::npos);
    // The hint finishes the run as solved: it does not count as a request to leave.
    EXPECT_TRUE(game_.isFinished());
    EXPECT_FALSE(game_.leaveRequested());
    game_.destroy();
    // Cleared by hand because destroy has already run, so that TearDown does not call it a second
    // time.
    started_ = false;
    EXPECT_NE(out.text().find("\n\n\n>>>>>>>>>>DESTROY>>>>>>>>>>>\n\n\n"), std::string::npos);
    start("MG_R4_door1");
    EXPECT_FALSE(game_.isFinished()) << "a new run starts afresh";
    mgtest::answerLeave(game_);
    EXPECT_TRUE(mgtest::runUntil(game_, [&] { return game_.isFinished(); }, 100));
    EXPECT_TRUE(game_.leaveRequested());
}

TEST_F(KurzRun, AnyOtherArgumentBuildsItsScreenAndRecognisesNoPick) {
    mgtest::writeBoard("Data/mg_lookalikes", row(5, "klucz", 6, ""));
    // The board's first candidate carries no link, and the name matches neither art set, so
    // nothing on it is treated as a right or a wrong pick.
    start("Data/mg_lookalikes");
    EXPECT_EQ(game_.art(), Kurz::Art::None);
    EXPECT_EQ(game_.folder(), "Data/mg_lookalikes");
    EXPECT_TRUE(groundShows(5));
    qftest::CaptureStdout out;
    pick(1);
    pick(4);
    // No "sound tag:" line at all, for either candidate.
    EXPECT_EQ(out.text().find("sound tag:"), std::string::npos) << out.text();
    EXPECT_FALSE(game_.reloadPending());
    EXPECT_FALSE(game_.isFinished());
}

TEST(KurzBadBoards, AMissingScreenOrAMissingRightPickIsSkippedWithALine) {
    // Separate from KurzRun, so it writes its own wide doors with door 5 lacking its right key,
    // and leaves the narrow doors untouched.
    mgtest::dataRoot();
    writeDoors("_169", 5);
    const struct {
        const char* main;
        bool wide;
        const char* line;
    } cases[] = {
        {"MG_R1_miecz", false, "[KURZ] Data/MG_R1_miecz: no board screen; skipping the pick"},
        {"data/nothing_here", false, "[KURZ] data/nothing_here: no board screen; skipping the pick"},
        {"MG_R4_door1", true, "[KURZ] Data/MG_R4_door5_169: the board lacks the controls klucz1; skipping the pick"},
    };
    for (const auto& c : cases) {
        Kurz game;
        mgtest::expectSkipped(game, c.main, c.wide, c.line);
    }
}

TEST_F(KurzRun, AMusicSwitchGoesOnWhileThePickRuns) {
    start("MG_R4_door1");
    EXPECT_TRUE(mgtest::musicSwitchGoesOnWhileRunning(game_));
}
