// The draughts minigame and its potion twin in a real window: pieces selected and moved through the
// input pipeline, the opponent answering on its own, outcomes read from the dialog box.
#include <gtest/gtest.h>

#include "MinigameHarness.h"
#include "engine/platform/Rand.h"
#include "game/minigame/Checkers.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "support/CaptureStdout.h"

using RUV::Minigame::Checkers;
using RUV::Minigame::DraughtsBoard;
using RUV::Minigame::Mikstury;
using qfcontent::argb;

namespace {

constexpr qfcontent::Argb kWhite = argb(255, 240, 240, 230), kBlack = argb(255, 150, 30, 30);

// Square (x, y) sits on a 60-pixel grid whose top-left square starts at (300, 100). For example,
// column 2 starts at x = 420, so move() clicks its centre at 450.
int squareX(int x) { return 300 + 60 * x; }
int squareY(int y) { return 100 + 60 * y; }

// Rows top to bottom: '.' an empty square, 'w' a player piece, 'b' an opponent piece, ' ' no square.
qfcontent::ArtFolder board(const std::vector<std::string>& rows, bool noReset = false) {
    qfcontent::ArtFolder f(1024, 768);
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    // The background is 40 pixels wider and taller than the grid and starts 20 pixels above and
    // left of the first square. A 6-by-6 board gives 400 by 400 pixels at (280, 80).
    f.addLayer("background.png", "<background>", 280, 80, mgtest::solid(60 * w + 40, 60 * h + 40, argb(255, 40, 30, 20)));
    // The grid size goes to the game only through this layer's tag. The picture overhangs the
    // squares by 10 pixels on each side.
    f.addLayer("board.png", "<board x=" + std::to_string(w) + " y=" + std::to_string(h) + ">", 290, 90,
               mgtest::solid(60 * w + 20, 60 * h + 20, argb(255, 90, 70, 50)));
    // A 2-by-2 layer tagged NoReset, written only on request. The outcome cases ask for it, while
    // the restart and leave tests leave it out.
    if (noReset) f.addLayer("noreset.png", "<NoReset>", 0, 0, mgtest::solid(2, 2, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[y][x];
            // A space gets no layers at all, so that cell of the rows is not a square of the
            // board.
            if (c == ' ') continue;
            const std::string at = "x=" + std::to_string(x) + " y=" + std::to_string(y);
            const std::string file = std::to_string(x) + "_" + std::to_string(y);
            // Each square's 60-by-60 layer is the target of the clicks at its centre and carries
            // the square's coordinates in its tag.
            f.addLayer("sq" + file + ".png", "<moves object smite " + at + ">", squareX(x), squareY(y),
                       mgtest::solid(60, 60, argb(255, 60, 50, 40)));
            // Every square gets both a white and a black disc, inset 5 pixels. Which pieces
            // actually start on the board is set only by the 2-by-2 "player set" and "enemy set"
            // markers below.
            f.addLayer("w" + file + ".png", "<moves object type=white " + at + ">", squareX(x) + 5, squareY(y) + 5,
                       mgtest::disc(50, kWhite));
            f.addLayer("b" + file + ".png", "<moves object type=black " + at + ">", squareX(x) + 5, squareY(y) + 5,
                       mgtest::disc(50, kBlack));
            if (c == 'w') f.addLayer("ws" + file + ".png", "<player set " + at + ">", 0, 0, mgtest::solid(2, 2, 0));
            if (c == 'b') f.addLayer("bs" + file + ".png", "<enemy set " + at + ">", 0, 0, mgtest::solid(2, 2, 0));
        }
    }
    // Both capture sounds are named "smite" and the turn sound "turn". The potion test finds
    // smite.ogg and turn.ogg in the console and counts exactly two registered tags.
    f.addLayer("s1.png", "<sounds player_smite=smite>", 0, 0, mgtest::solid(2, 2, 0));
    f.addLayer("s2.png", "<sounds enemy_smite=smite>", 0, 0, mgtest::solid(2, 2, 0));
    f.addLayer("s3.png", "<sounds next_turn=turn>", 0, 0, mgtest::solid(2, 2, 0));
    f.addLayer("psmite.png", "<player smite>", 0, 0, mgtest::solid(60, 60, argb(255, 255, 255, 0)));
    f.addLayer("pspot.png", "<player smite_spot>", 0, 0, mgtest::solid(2, 2, 0));
    f.addLayer("pavatar.png", "<player avatar>", 60, 100, mgtest::solid(120, 160, argb(255, 40, 80, 160)));
    f.addLayer("eavatar.png", "<enemy avatar>", 844, 100, mgtest::solid(120, 160, argb(255, 160, 40, 40)));
    // The hourglass picture is the only layer inside the group tagged xi=fx_hourglass.
    f.beginGroup("<xi=fx_hourglass>");
    f.addLayer("hourglass.png", "<image>", 880, 300, mgtest::solid(40, 60, argb(255, 220, 200, 120)));
    f.endGroup();
    f.addLayer("guard.png", "", 0, 0, qfcontent::Image(1, 1), false);
    return f;
}

// The art folder goes under data/ and the texts under a language section of the same name.
// lastLine is compared against these texts.
void writeBoard(const std::string& name, const std::vector<std::string>& rows, bool noReset = false) {
    mgtest::writeBoard("data/" + name, board(rows, noReset));
    // The key spelled "loose" is the one whose text the loss case expects.
    mgtest::addLanguageSection(name, {{"win", "You won"}, {"loose", "You lost"}, {"both_stuck", "Nobody can move"},
                                      {"enemy_stuck", "The enemy is stuck"}, {"player_stuck", "You are stuck"}});
}

// Returns "text / speaker" for the newest dialog line, or an empty string while the queue is
// empty. Several tests wait on that emptiness.
std::string lastLine(const Checkers& game) {
    const auto& lines = game.interface().dialogQueue().lines;
    if (lines.empty()) return {};
    std::string text;
    // Each UTF-16 unit is cast to char, which keeps the plain ASCII texts that writeBoard
    // registers intact.
    for (char16_t c : lines.back().text) text += static_cast<char>(c);
    return text + " / " + lines.back().speaker;
}

class CheckersRun : public ::testing::Test {
protected:
    // destroy() runs only after a start. Tests that destroy the game themselves clear started_ so
    // it is not destroyed twice.
    void TearDown() override {
        if (started_) game_->destroy();
    }
    void start(const std::string& name) {
        // The main path repeats the "data/" prefix that writeBoard used when writing the folder.
        mgtest::Run run{.main = "data/" + name};
        game_->start(run.args());
        started_ = true;
        for (int n = 0; n < 40; ++n) mgtest::frame(*game_);  // the pictures arrive from the loader
    }
    // Selects the player's piece on one square and takes the option landing on another.
    void move(int fromX, int fromY, int toX, int toY) {
        // Both presses land on square centres, 30 pixels into the 60-pixel squares: first the
        // piece, then the target square.
        mgtest::click(*game_, squareX(fromX) + 30, squareY(fromY) + 30);
        mgtest::click(*game_, squareX(toX) + 30, squareY(toY) + 30);
    }
    bool waitForPlayer() {
        // Returns as soon as the player may move again or the game has ended, and returns false if
        // neither happens within 2000.
        return mgtest::runUntil(*game_, [&] { return game_->playerTurn() || game_->isFinished(); }, 2000);
    }
    void closeDialog() {
        // The panes are settled before the press at the fixed dialog-close position.
        mgtest::settlePanes(*game_);
        mgtest::click(*game_, mgtest::kDialogCloseX, mgtest::kDialogCloseY);
    }

    // Held by pointer so the outcome, potion and music tests can swap in a fresh Checkers or a
    // Mikstury.
    std::unique_ptr<Checkers> game_ = std::make_unique<Checkers>();
    bool started_ = false;
};

} // namespace

TEST_F(CheckersRun, ACaptureMustBeContinuedWhileItCan) {
    // Rows run from y = 0. Player pieces stand at (0,4) and (0,5), opponent pieces at (3,1), (5,2)
    // and (1,3). Jumping (1,3) lands on (2,2), from where (3,1) can still be jumped to reach
    // (4,0).
    writeBoard("ck_chain", {"......", "...b..", ".....b", ".b....", "w.....", "w....."});
    // A fixed seed makes the opponent's choices repeat from run to run.
    Kest3::SRand(1);
    start("ck_chain");
    move(0, 4, 2, 2);
    EXPECT_EQ(game_->board().at(1, 3), DraughtsBoard::Empty);
    EXPECT_EQ(game_->board().at(2, 2), DraughtsBoard::PlayerPiece);
    EXPECT_TRUE(game_->capturing());
    EXPECT_TRUE(game_->playerTurn()) << "the turn stays while a capture remains";
    // Only captures are offered: a step to (1, 1) is not taken.
    mgtest::click(*game_, squareX(1) + 30, squareY(1) + 30);
    EXPECT_EQ(game_->board().at(1, 1), DraughtsBoard::Empty);
    // The second jump: from (2,2) over (3,1) to (4,0).
    mgtest::click(*game_, squareX(4) + 30, squareY(0) + 30);
    EXPECT_EQ(game_->board().at(3, 1), DraughtsBoard::Empty);
    EXPECT_EQ(game_->board().at(4, 0), DraughtsBoard::PlayerPiece);
    EXPECT_FALSE(game_->capturing());
    EXPECT_FALSE(game_->playerTurn()) << "no capture left: the opponent's turn";
}

TEST_F(CheckersRun, TheOpponentPrefersACapture) {
    // The player's piece at (1,3) steps to (2,2). The opponent at (3,1) can then jump it to land
    // on (1,3), or step to (4,2).
    writeBoard("ck_prefer", {"......", "...b..", "......", ".w....", "......", "w....."});
    Kest3::SRand(2);
    start("ck_prefer");
    // The player steps beside the opponent's piece, which can then take it or step past.
    move(1, 3, 2, 2);
    EXPECT_FALSE(game_->playerTurn());
    ASSERT_TRUE(waitForPlayer());
    EXPECT_EQ(game_->board().at(2, 2), DraughtsBoard::Empty) << "the opponent took the piece";
    EXPECT_EQ(game_->board().at(1, 3), DraughtsBoard::OpponentPiece);
}

// The opponent goes on capturing while it can: two jumps in one turn, each with its capture sound,
// announced with "MAM JESZCZE BICIE!" between them.
TEST_F(CheckersRun, TheOpponentContinuesItsCaptureChain) {
    // After the player's step from (5,3) to (4,2), the opponent at (0,0) can jump (1,1) to land on
    // (2,2), then jump (3,3) to land on (4,4).
    writeBoard("ck_enemy_chain", {"b.....", ".w....", "......", "...w.w", "......", "......"});
    Kest3::SRand(8);
    start("ck_enemy_chain");
    // Capture starts after start(), so only this turn's console output is searched and counted.
    qftest::CaptureStdout out;
    move(5, 3, 4, 2);
    ASSERT_FALSE(game_->playerTurn());
    // The limit is ten times waitForPlayer's, because this opponent turn holds two jumps.
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return game_->playerTurn() || game_->isFinished(); }, 20000));
    const std::string console = out.text();
    EXPECT_NE(console.find("MAM JESZCZE BICIE!\n"), std::string::npos);
    EXPECT_EQ(mgtest::soundsStarted(console, "smite"), 2) << "one capture sound per jump";
    EXPECT_EQ(game_->board().at(1, 1), DraughtsBoard::Empty);
    EXPECT_EQ(game_->board().at(3, 3), DraughtsBoard::Empty);
    EXPECT_EQ(game_->board().at(0, 0), DraughtsBoard::Empty);
    EXPECT_EQ(game_->board().at(4, 4), DraughtsBoard::OpponentPiece);
    EXPECT_FALSE(game_->capturing());
}

// A piece with neither a step nor a capture is not selected, even as the only press of the turn; like
// any press outside the options it leaves nothing selected, so the next press starts afresh.
TEST_F(CheckersRun, APieceWithNoMoveCannotBeSelected) {
    // The piece at (0,0) is on the top row, where the player's pieces cannot step. The piece at
    // (2,4) can step to (1,3) or (3,3).
    writeBoard("ck_blocked", {"w.....", ".....b", "......", "......", "..w...", "......"});
    Kest3::SRand(9);
    start("ck_blocked");
    std::string console;
    {
        qftest::CaptureStdout out;
        mgtest::click(*game_, squareX(0) + 30, squareY(0) + 30);
        mgtest::click(*game_, squareX(2) + 30, squareY(4) + 30);
        // Pressing (0,0) while (2,4) is selected is a press outside the options, so it clears the
        // selection.
        mgtest::click(*game_, squareX(0) + 30, squareY(0) + 30);
        console = out.text();
    }
    EXPECT_EQ(console.find("Wybrano pionek z pozycji: 0 0!"), std::string::npos);
    EXPECT_NE(console.find("Wybrano pionek z pozycji: 2 4!"), std::string::npos);
    EXPECT_TRUE(game_->playerTurn());
    EXPECT_EQ(game_->board().at(0, 0), DraughtsBoard::PlayerPiece);
    EXPECT_EQ(game_->board().at(2, 4), DraughtsBoard::PlayerPiece);
    move(2, 4, 1, 3);
    EXPECT_EQ(game_->board().at(1, 3), DraughtsBoard::PlayerPiece) << "a movable piece is still taken";
    EXPECT_FALSE(game_->playerTurn());
}

TEST_F(CheckersRun, OutcomesAreToldInTheDialogBox) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // A fromX of -1 means no click; the other three numbers are then unused.
        int fromX, fromY, toX, toY;  // the player's move, or -1 when the start itself decides
        const char* line;
    };
    const std::vector<Case> cases = {
        {"ck_win", {"....", ".b..", "..w.", "...."}, 2, 2, 0, 0, "You won / L0"},
        {"ck_loss", {"....", ".b..", "....", "...w"}, 3, 3, 2, 2, "You lost / L0"},
        {"ck_both", {"w..b"}, -1, 0, 0, 0, "Nobody can move / L0"},
        {"ck_enemy", {"....", "w..b"}, -1, 0, 0, 0, "The enemy is stuck / L0"},
        {"ck_stuck", {"w...", "....", "...b", "...."}, -1, 0, 0, 0, "You are stuck / L0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case passes noReset = true.
        writeBoard(c.name, c.rows, true);
        // A new Checkers per case, so no state carries over from the previous board.
        game_ = std::make_unique<Checkers>();
        Kest3::SRand(3);
        start(c.name);
        if (c.fromX >= 0) move(c.fromX, c.fromY, c.toX, c.toY);
        ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return !lastLine(*game_).empty(); }, 1000));
        EXPECT_EQ(lastLine(*game_), c.line);
        // The game must not end until the player has dismissed the message with closeDialog().
        EXPECT_FALSE(game_->isFinished()) << "the message is read first";
        closeDialog();
        ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return game_->isFinished(); }, 200));
        // Each case destroys its own game and clears started_, so TearDown does nothing after the
        // loop.
        game_->destroy();
        started_ = false;
    }
}

TEST_F(CheckersRun, ADrawRestartsFromTheStartBehindTheVeil) {
    // Stepping from (0,1) to (1,0) leaves the player's only piece on the top row with no move,
    // which the game reports as "You are stuck".
    writeBoard("ck_restart", {"....", "w...", "...b", "...."});
    Kest3::SRand(4);
    start("ck_restart");
    move(0, 1, 1, 0);
    // drawn() turns true once the game reports the draw.
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return game_->drawn(); }, 200));
    EXPECT_EQ(lastLine(*game_), "You are stuck / L0");
    closeDialog();
    // The veil must reach full opacity, 255, before the board is reset. drawn() turning false
    // afterwards marks the restart.
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return game_->veil() == 255; }, 2000));
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return !game_->drawn(); }, 2000));
    EXPECT_FALSE(game_->isFinished());
    EXPECT_EQ(game_->board().at(0, 1), DraughtsBoard::PlayerPiece) << "back at the start";
    EXPECT_EQ(game_->board().at(1, 0), DraughtsBoard::Empty);
    EXPECT_TRUE(game_->playerTurn());
}

TEST_F(CheckersRun, LeavingWaitsForTheEndOfTheGame) {
    // The same layout as ck_win, but written without NoReset.
    writeBoard("ck_leave", {"....", ".b..", "..w.", "...."});
    Kest3::SRand(5);
    start("ck_leave");
    // The leave answer is only recorded. The board goes on until its dialog is closed.
    mgtest::answerLeave(*game_);
    mgtest::settlePanes(*game_);
    EXPECT_TRUE(game_->leaveRequested());
    EXPECT_FALSE(game_->isFinished()) << "the game goes on";
    move(2, 2, 0, 0);
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return !lastLine(*game_).empty(); }, 1000));
    closeDialog();
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return game_->isFinished(); }, 200));
}

TEST_F(CheckersRun, ALeaveAnswerEndsADrawThatWouldRestartForEver) {
    // Neither side can ever move here, and without NoReset the board keeps restarting. Only the
    // leave answer can end it.
    writeBoard("ck_forever", {"w..b"});
    Kest3::SRand(6);
    start("ck_forever");
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return game_->drawn(); }, 200));
    closeDialog();
    // The leave answer is given only after the modal has closed.
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return !game_->interface().modalOpen(); }, 200));
    mgtest::answerLeave(*game_);
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return game_->isFinished(); }, 500));
    EXPECT_TRUE(game_->leaveRequested());
}

TEST_F(CheckersRun, ThePotionTwinPlaysTheSameWithItsOwnTextsAndSounds) {
    // Only "win" is given a text in this language section, which is the only outcome reached here.
    mgtest::writeBoard("data/mikstury_board", board({"....", ".b..", "..w.", "...."}));
    mgtest::addLanguageSection("mikstury_board", {{"win", "The potion is brewed"}});
    RUV::SoundManager& sound = RUV::SoundManager::Instance();
    // Counting relative to this baseline keeps the test independent of tags registered by earlier
    // tests.
    const std::size_t registered = sound.registeredCount();
    game_ = std::make_unique<Mikstury>();
    Kest3::SRand(7);
    {
        qftest::CaptureStdout out;
        start("mikstury_board");
        // The lines are checked while the capture still covers start().
        EXPECT_NE(out.text().find("Player smite sound: smite.ogg"), std::string::npos);
        EXPECT_NE(out.text().find("Next turn sound: turn.ogg"), std::string::npos);
    }
    EXPECT_EQ(game_->soundGroup(), "MinigameMikstury");
    // Its two tags ("smite" serves both sides) live in its own group, not in the draughts one.
    EXPECT_EQ(sound.registeredCount(), registered + 2);
    // Removing the draughts group must leave the count unchanged, showing that none of the two new
    // tags was registered there.
    sound.unregisterGroup("MinigameCheckers");
    EXPECT_EQ(sound.registeredCount(), registered + 2);
    move(2, 2, 0, 0);
    ASSERT_TRUE(mgtest::runUntil(*game_, [&] { return !lastLine(*game_).empty(); }, 1000));
    EXPECT_EQ(lastLine(*game_), "The potion is brewed / L0");
    game_->destroy();
    started_ = false;
    // destroy() must bring the count back to the baseline.
    EXPECT_EQ(sound.registeredCount(), registered) << "removed with its group";
}

TEST(CheckersBadBoards, SquaresOutsideTheGridAndBoardsWithoutOpponents) {
    struct Case {
        const char* name;
        std::string extra;
        std::vector<std::string> rows;
        const char* line;
    };
    const Case cases[] = {
        {"ck_outside", "<moves object type=white x=25 y=3>", {"....", ".b..", "..w.", "...."},
         "square 25,3 lies outside the 20 by 20 grid"},
        {"ck_negative", "<moves object smite x=-4 y=1>", {"....", ".b..", "..w.", "...."},
         "square -4,1 lies outside the 20 by 20 grid"},
        {"ck_noenemy", "", {"....", "....", "..w.", "...."}, "Pokonano wroga. Wygrana."},
    };
    for (const Case& c : cases) {
        qfcontent::ArtFolder art = board(c.rows);
        // The extra layer carries a square tag with coordinates outside the grid. The 20-by-20
        // figure is checked in the message, not the board's 4-by-4 size.
        if (!c.extra.empty()) art.addLayer("extra.png", c.extra, 0, 0, mgtest::solid(4, 4, argb(255, 1, 1, 1)));
        mgtest::writeBoard(std::string("data/") + c.name, art);
        // A local game rather than the fixture, so each case is created and destroyed inside the
        // loop.
        Checkers game;
        qftest::CaptureStdout capture;
        mgtest::Run run{.main = std::string("data/") + c.name};
        game.start(run.args());
        for (int n = 0; n < 5; ++n) mgtest::frame(game);
        game.destroy();
        // The capture is still in scope after destroy(), so lines printed while tearing down are
        // searched too.
        EXPECT_NE(capture.text().find(c.line), std::string::npos) << c.name;
    }
}

// A music switch asked for before the board ends goes on while the draughts or the potions run.
TEST_F(CheckersRun, AMusicSwitchGoesOnWhileEitherTwinRuns) {
    // The first pass uses the fixture's Checkers, the second replaces it with a Mikstury. The
    // board file is rewritten on each pass.
    for (bool potions : {false, true}) {
        SCOPED_TRACE(potions ? "Mikstury" : "Checkers");
        mgtest::writeBoard("data/music_board", board({"....", ".b..", "..w.", "...."}));
        if (potions) game_ = std::make_unique<Mikstury>();
        start("music_board");
        EXPECT_TRUE(mgtest::musicSwitchGoesOnWhileRunning(*game_));
        // Destroyed inside the loop so that the second pass starts a new game, with TearDown left
        // nothing to do.
        game_->destroy();
        started_ = false;
    }
}
