#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/minigame/DraughtsBoard.h"
#include "game/minigame/IMinigame.h"
#include "game/minigame/LayerBoard.h"
#include "game/scene/SceneInterface.h"

class XImage;

namespace RUV::Minigame {

// Draughts against the computer on up to 20 by 20 squares. The player's pieces step towards lower
// rows; captures go in four directions and must be continued; nobody is crowned. The opponent thinks
// behind an hourglass and prefers captures. A win, a loss or a draw is told in the dialog box; a draw
// restarts the board behind a black veil unless the art says "NoReset". The leave answer is passed on
// once the game is over.
class Checkers : public IMinigame {
public:
    Checkers() : Checkers("MinigameCheckers") {}

    // How a game ends, and the key of the line that tells it in the minigame's language section.
    enum Outcome : int { Win, Loss, BothStuck, OpponentStuck, PlayerStuck, kOutcomeCount };
    static constexpr const char* kOutcomeKeys[kOutcomeCount] = {"win", "loose", "both_stuck", "enemy_stuck",
                                                                "player_stuck"};

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_; }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    const DraughtsBoard& board() const { return board_; }
    const SceneInterface& interface() const { return interface_; }
    bool playerTurn() const { return playerTurn_; }
    bool capturing() const { return chain_; }
    bool drawn() const { return drawn_; }
    int veil() const { return veil_; }
    const std::string& soundGroup() const { return soundGroup_; }
    int pieceSlot(int x, int y, int side) const { return pieces_[side == DraughtsBoard::Player ? 0 : 1][x][y]; }

protected:
    explicit Checkers(std::string soundGroup) : soundGroup_(std::move(soundGroup)) {}

private:
    enum Role : int { Hidden = 0, Decoration = 1, Animation = 2, PieceElement = 3, Smite = 4, Portrait = 5 };
    enum Mode { PlayerProbe, PlayerOffer, PlayerChain, OpponentProbe, OpponentPerform };
    struct Square {
        int x = -1, y = -1;
    };
    struct SideArt {
        int smite = -1;    // the capture picture
        int portrait = -1;
        Square spot;       // the capture picture's point that lands on the square
        Square offset;
        std::string captureSound;
    };
    using Grid = std::array<std::array<int, DraughtsBoard::kMaxSize>, DraughtsBoard::kMaxSize>;

    SceneObject* element(int slot) const { return slot >= 0 ? layers_.slots()[slot].get() : nullptr; }
    void buildBoard();
    void resetGame(int64_t now);
    int tryMoves(Mode mode);
    void capture(const DraughtsBoard::Option& option, bool byPlayer, int64_t now);
    bool opponentCanMove() const;
    void playerMove(bool freshPress, int64_t now);
    void drawSquares(bool freshPress, bool modal, int64_t now);
    void opponentMove(int64_t now);
    void beginOpponentTurn();
    void fadePortraits(int64_t now);
    void pulseSelection(int64_t now);
    void gameOver(int64_t now);
    void restart(int64_t now);
    void checkOutcome();
    void tell(Outcome outcome);
    void playTag(const std::string& tag);

    std::string soundGroup_;
    std::string folder_;
    ILoading* own_ = nullptr;
    std::string section_;
    SceneInterface interface_;
    LayerBoard layers_;
    DraughtsBoard board_;
    DraughtsBoard start_;
    Grid pieces_[2]{};          // the player's and the opponent's piece element of each square
    Grid screenX_{}, screenY_{};
    std::vector<int> decorations_;
    SideArt player_, enemy_;
    std::string nextTurnSound_;
    XImage* hourglass_ = nullptr;
    bool restartsAllowed_ = true;

    Square selected_;
    bool pieceSelected_ = false;
    bool pressedThisPress_ = false;
    int selectionAlpha_ = 255;
    bool pulseDown_ = true;
    int64_t pulseTime_ = 0;
    bool chain_ = false;
    bool playerTurn_ = true;
    bool thinking_ = false;
    int64_t thinkStart_ = 0;
    int64_t thinkTime_ = 0;
    bool chainContinuation_ = false;
    DraughtsBoard::Choice choice_;
    bool flashActive_ = false;
    Square flashSquare_;
    int flashAlpha_ = 0;
    int64_t flashTime_ = 0;
    bool flashByPlayer_ = true;
    int portraitAlpha_[2] = {0, 0};
    int64_t portraitTime_[2] = {0, 0};
    int hourglassAlpha_ = 0;
    int64_t hourglassTime_ = 0;
    bool won_ = false, lost_ = false, drawn_ = false;
    int veil_ = 0;
    bool veilReady_ = true;
    bool veilFadingOut_ = false;
    int64_t veilTime_ = 0;
    int64_t lastFrame_ = 0;
    bool finished_ = false;
};

// The same game with potion art; its sounds live in a group of their own.
class Mikstury : public Checkers {
public:
    Mikstury() : Checkers("MinigameMikstury") {}
};

} // namespace RUV::Minigame
