/*
 * Plays a draughts minigame on a board built from a layer folder. start loads the interface and
 * texts, builds the board and its art from the layers, and keeps a copy of the opening position
 * for restarts after a draw. Each frame advances animations and takes the player's selection and
 * moves. It then lets the opponent think behind a fading hourglass and move, checks for a win,
 * loss or draw, and draws the pieces, capture flashes, portraits and veil. selected_, chain_ and
 * playerTurn_ are shared by the player and opponent paths; destroy releases the layers, interface,
 * texts and sounds.
 */
#include "game/minigame/Checkers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Rand.h"
#include "game/Loading.h"
#include "game/minigame/BoardLayers.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/Pointer.h"
#include "game/scene/SceneLayer.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "ximage/ParamList.h"
#include "ximage/XImage.h"

namespace RUV::Minigame {
namespace {

// A fade advances one step in a frame only when more than 5 ms have passed since its last step; at
// 12 per step, a fade from 255 to 0 takes 22 steps.
constexpr int64_t kFadeStepMs = 5;
// Alpha of the faint piece drawn on each square the selected piece may move to.
constexpr int kPreviewAlpha = 120;

// The opponent's pause before choosing: 1000 ms plus Rand() % 1500, so 1000 to 2499 ms when Rand
// is non-negative.
int64_t newThinkTime() { return 1000 + Kest3::Rand() % 1500; }

bool fadeStep(int64_t now, int64_t since) { return now - since > kFadeStepMs; }

} // namespace

void Checkers::start(const StartArgs& args) {
    finished_ = false;
    own_ = args.ownLoading;
    LoadMinigameInterface(interface_, args);
    // The draughts pair takes its folder as the story line gives it.
    folder_ = args.main;
    layers_.read(folder_);
    section_ = PathBaseName(folder_);
    LoadMinigameTexts(section_);
    // The board must be built before resetGame, which reads the smite pictures' positions, and
    // before start_ copies the opening position.
    buildBoard();
    if (board_.width() == 0 || board_.height() == 0) std::printf("\n\n\t[WARNING] Wrong board dimensions!\n\n");
    const int64_t now = Kest3::TimeMillis();
    resetGame(now);
    // The opening position, restored by restart after a draw.
    start_ = board_;
    won_ = lost_ = drawn_ = false;
    veil_ = 0;
    veilFadingOut_ = false;
    veilReady_ = true;
    veilTime_ = 0;
    lastFrame_ = now;
    thinkTime_ = newThinkTime();
    // The folder may have no hourglass; every use of it checks for that.
    if (hourglass_) {
        hourglass_->restart();
        hourglass_->setDead(false);
        hourglass_->paused = 0;
    }
}

void Checkers::buildBoard() {
    board_.clear();
    int width = 0, height = 0;
    nextTurnSound_.clear();
    player_ = {};
    enemy_ = {};
    restartsAllowed_ = true;
    decorations_.clear();
    // -1 marks a square with no piece picture; the element looked up for a grid cell is
    // null-checked before it is drawn.
    for (Grid& grid : pieces_) {
        for (auto& column : grid) column.fill(-1);
    }
    // Squares that no smite layer positions keep these default screen coordinates for the capture
    // flash.
    for (auto& column : screenX_) column.fill(512);
    for (auto& column : screenY_) column.fill(384);
    std::vector<Square> playerStarts, enemyStarts;
    // A fresh reader for each build, so carried coordinates start at -1 again.
    DraughtsLayerReader reader;

    const LayerBoard::BuildOptions options{.folder = folder_,
                                           .animationSoundGroup = "",
                                           .animationKind = Animation,
                                           .loading = own_,
                                           .progress = LayerBoard::ProgressRule::EveryFifthLayer};
    auto make = [&](int role, const PsdLayer& layer, const ParamList& params) {
        return std::make_unique<SceneObject>(role, layer.name, params, layer, ObjectFlag::Visible | ObjectFlag::OwnImage);
    };
    layers_.build(options, [&](int index, const PsdLayer& layer, const ParamList& params) {
        using L = DraughtsLayerReader::Layer;
        const L read = reader.read(params);
        // Chosen for every layer, but used only by the smite, spot and portrait cases.
        SideArt& side = read.player ? player_ : enemy_;
        switch (read.role) {
        case L::Decoration:
            decorations_.push_back(index);
            return make(Decoration, layer, params);
        // The board layer is also drawn as decoration; its size is applied only after all layers
        // are read.
        case L::BoardSize:
            width = read.x;
            height = read.y;
            decorations_.push_back(index);
            return make(Decoration, layer, params);
        case L::NoReset:
            // With restarts switched off, a draw ends the minigame instead of resetting the board.
            restartsAllowed_ = false;
            return std::unique_ptr<SceneObject>();
        case L::Square:
            // The grid is 20 by 20: a square beyond it is left out rather than written past the grid.
            if (!read.inGrid) {
                std::printf("[CHECKERS] %s: square %d,%d lies outside the 20 by 20 grid; ignored\n", folder_.c_str(),
                            read.x, read.y);
                return std::unique_ptr<SceneObject>();
            }
            // A square layer marks its square playable and, when it carries smite, also gives the
            // square's screen position.
            board_.set(read.x, read.y, DraughtsBoard::Empty);
            if (read.position) {
                screenX_[read.x][read.y] = layer.left;
                screenY_[read.x][read.y] = layer.top;
            }
            if (read.piece == 0) return std::unique_ptr<SceneObject>();
            // Piece 1 (white) goes to grid 0, which is drawn for the player's pieces and as move
            // previews; piece 2 (black) goes to grid 1, drawn for the opponent's pieces.
            pieces_[read.piece - 1][read.x][read.y] = index;
            if (read.piece == 1) std::printf("Przypisuje bialy pionek na miejsce [%d][%d]=%d\n", read.x, read.y, index);
            return make(PieceElement, layer, params);
        case L::PlayerStart:
        case L::EnemyStart:
            (read.role == L::PlayerStart ? playerStarts : enemyStarts).push_back({read.x, read.y});
            return std::unique_ptr<SceneObject>();
        case L::Smite:
            side.smite = index;
            return make(Smite, layer, params);
        case L::SmiteSpot:
            // The point of the smite picture that should land on the captured square; resetGame
            // turns it into an offset.
            side.spot = {layer.left, layer.top};
            return std::unique_ptr<SceneObject>();
        case L::Portrait:
            side.portrait = index;
            return make(Portrait, layer, params);
        case L::Sound: {
            static const char* const kLines[] = {"Player smite sound: %s.ogg\n", "Enemy smite sound: %s.ogg\n",
                                                 "Next turn sound: %s.ogg\n"};
            if (read.sound < 0) return std::unique_ptr<SceneObject>();
            std::printf(kLines[read.sound], read.tag.c_str());
            SoundManager::Instance().registerSound(read.tag, soundGroup_);
            // Indexed like read.sound: 0 for the player's capture, 1 for the opponent's capture, 2
            // for the change of turn.
            std::string* tags[] = {&player_.captureSound, &enemy_.captureSound, &nextTurnSound_};
            *tags[read.sound] = read.tag;
            return std::unique_ptr<SceneObject>();
        }
        case L::Hidden:
            break;
        }
        return make(Hidden, layer, params);
    });
    board_.setSize(width, height);
    for (const Square& s : playerStarts) board_.set(s.x, s.y, DraughtsBoard::PlayerPiece);
    for (const Square& s : enemyStarts) board_.set(s.x, s.y, DraughtsBoard::OpponentPiece);
    hourglass_ = layers_.animations().find("fx_hourglass");
}

// Clears the selection, chain, thinking and fade state and gives the first turn to the player;
// board_ itself is left to the caller.
void Checkers::resetGame(int64_t now) {
    selected_ = {};
    pieceSelected_ = pressedThisPress_ = false;
    selectionAlpha_ = 255;
    pulseDown_ = true;
    pulseTime_ = 0;
    playerTurn_ = true;
    chain_ = chainContinuation_ = thinking_ = false;
    choice_ = {};
    flashActive_ = false;
    flashSquare_ = {};
    portraitAlpha_[0] = portraitAlpha_[1] = 0;
    portraitTime_[0] = portraitTime_[1] = 0;
    hourglassAlpha_ = 0;
    hourglassTime_ = 0;
    thinkStart_ = 0;
    for (SideArt* side : {&player_, &enemy_}) {
        if (const SceneObject* picture = element(side->smite)) {
            // The spot's offset from the picture: a spot at 300,200 on a picture at 280,150 gives
            // 20,50. Drawing at a square's 400,300 minus that offset puts the picture at 380,250
            // and the spot on 400,300.
            side->offset = {side->spot.x - picture->x(), side->spot.y - picture->y()};
        }
    }
    lastFrame_ = now;
}

void Checkers::playTag(const std::string& tag) {
    if (!tag.empty()) SoundManager::Instance().play(tag, 1.0f, false, false);
}

void Checkers::capture(const DraughtsBoard::Option& option, bool byPlayer, int64_t now) {
    // selected_ still holds the moving piece when the move is applied; it then follows the piece
    // to its landing square, where any further capture starts.
    board_.perform(selected_.x, selected_.y, option);
    selected_ = {option.toX, option.toY};
    flashActive_ = true;
    // The flash marks the captured square, not the landing square.
    flashSquare_ = {option.overX, option.overY};
    flashAlpha_ = 255;
    flashTime_ = now;
    flashByPlayer_ = byPlayer;
    playTag(byPlayer ? player_.captureSound : enemy_.captureSound);
}

// Returns 0 while nothing has been done, 1 after a plain move, 2 after a capture and 3 when the
// piece has nothing to do (the selection is then cleared). The probe modes return the board's
// probe answer instead.
int Checkers::tryMoves(Mode mode) {
    if (selected_.x < 0) return 0;
    if (mode == PlayerProbe || mode == OpponentProbe) {
        const DraughtsBoard::Probe probe = board_.probe(selected_.x, selected_.y);
        // A stuck piece is deselected, so no side keeps trying it.
        if (probe == DraughtsBoard::Stuck) selected_ = {};
        return probe;
    }
    const int64_t now = Kest3::TimeMillis();
    if (mode == OpponentPerform) {
        DraughtsBoard::Option option;
        // The choice's skip counts pick which of the piece's captures or moves the opponent takes.
        if (!board_.findChoice({selected_.x, selected_.y, choice_.captureSkip, choice_.moveSkip}, &option)) {
            if (!board_.options(selected_.x, selected_.y).empty()) return 0;
            selected_ = {};
            return 3;
        }
        if (option.capture) {
            std::printf("Bicie wroga wykonane!\n");
            capture(option, false, now);
            // The skip count ran down to this capture; a further capture of the same piece takes the first.
            choice_.captureSkip = 0;
            return 2;
        }
        std::printf("Ruch pionka!\n");
        board_.perform(selected_.x, selected_.y, option);
        selected_ = {};
        return 1;
    }
    const bool freshPress = PointerWentDown();
    bool any = false;
    for (const DraughtsBoard::Option& option : board_.options(selected_.x, selected_.y)) {
        // During a chain only captures are offered.
        if (!option.capture && mode == PlayerChain) continue;
        any = true;
        SceneObject* preview = element(pieces_[0][option.toX][option.toY]);
        if (!preview) continue;
        // Every option's preview is drawn each frame; only a fresh press on one of them applies
        // it.
        preview->draw(0, 0, kPreviewAlpha);
        if (!freshPress || !preview->hitTest(0, 0)) continue;
        if (option.capture) {
            std::printf("Bicie wykonane!\n");
            capture(option, true, now);
            return 2;
        }
        std::printf("Ruch pionka!\n");
        board_.perform(selected_.x, selected_.y, option);
        selected_ = {};
        return 1;
    }
    // Options exist but none was pressed, so the selection is kept and the code waits.
    if (any) return 0;
    selected_ = {};
    return 3;
}

bool Checkers::opponentCanMove() const {
    if (board_.canMove(DraughtsBoard::Opponent)) return true;
    std::printf("Wrog sie zacial! ^^\n");
    return false;
}

void Checkers::frame() {
    AdvanceMinigameSounds();
    if (finished_) return;
    const int64_t now = Kest3::TimeMillis();
    layers_.animations().updateAll(now - lastFrame_);
    lastFrame_ = now;
    // Decorations are drawn first, so the pieces and flashes sit on top of them.
    for (int slot : decorations_) element(slot)->draw(0, 0, 255);

    // The capture flash fades by 12 per step and is gone after 22 steps.
    if (flashActive_ && flashAlpha_ > 0 && fadeStep(now, flashTime_)) flashAlpha_ -= 12;
    if (flashActive_ && flashAlpha_ <= 0) {
        flashAlpha_ = 0;
        flashActive_ = false;
    }
    fadePortraits(now);

    const bool modal = interface_.modalOpen();
    const bool freshPress = PointerWentDown();
    // Runs before drawSquares reads the same press for selecting a piece, so a press on a preview
    // applies the move before the selection code sees it.
    if (!modal) playerMove(freshPress, now);
    drawSquares(freshPress, modal, now);
    if (!modal && !playerTurn_) opponentMove(now);
    else choice_ = {};
    // Each fresh press clears pressedThisPress_, and it is set again only when that press selects
    // a piece. A press that selects nothing therefore drops the current selection outside a chain.
    if (!pressedThisPress_ && !chain_ && playerTurn_) {
        selected_ = {};
        pieceSelected_ = false;
        selectionAlpha_ = 255;
    }
    pulseSelection(now);
    // Runs before checkOutcome, so an outcome found in this frame is acted on from the next frame.
    if (!modal && (won_ || lost_ || drawn_)) gameOver(now);
    if (!modal && !finished_) checkOutcome();
    // On the opponent's turn the player's selection never lasts past the frame.
    if (!playerTurn_) {
        selected_ = {};
        pieceSelected_ = false;
    }
    interface_.overInterface();
    if (hourglass_) hourglass_->draw(0, 0, 1.0f, 1.0f, hourglassAlpha_ / 255.0f);
    if (SceneObject* p = element(player_.portrait)) p->draw(0, 0, portraitAlpha_[0]);
    if (SceneObject* p = element(enemy_.portrait)) p->draw(0, 0, portraitAlpha_[1]);
    // The veil hides the board while it is set up again; it covers the whole screen in black.
    if (veil_ > 0) Loading::DrawVeil(veil_ & 0xFF);
    interface_.frame();
}

void Checkers::fadePortraits(int64_t now) {
    for (int side = 0; side < 2; ++side) {
        if (!fadeStep(now, portraitTime_[side])) continue;
        // The side whose turn it is rises by 24 per step and the other side falls; side 0 is the
        // player.
        const bool rising = (side == 0) == playerTurn_;
        portraitAlpha_[side] = std::clamp(portraitAlpha_[side] + (rising ? 24 : -24), 0, 255);
        portraitTime_[side] = now;
    }
}

void Checkers::beginOpponentTurn() {
    playerTurn_ = false;
    playTag(nextTurnSound_);
    thinking_ = true;
    chainContinuation_ = false;
    thinkTime_ = newThinkTime();
}

void Checkers::playerMove(bool freshPress, int64_t now) {
    if (freshPress) pressedThisPress_ = false;
    if (selected_.x < 0) return;
    bool toChain = chain_;
    if (!chain_) {
        // With no chain running, the player's options are offered; 0 means no option has been
        // pressed yet.
        const int r = tryMoves(PlayerOffer);
        if (r == 0) return;
        toChain = r == 2;
    }
    if (toChain) {
        chain_ = true;
        // After a capture the piece stays selected, and while it can capture again only captures
        // are offered; the turn passes only once the chain ends.
        if (tryMoves(PlayerProbe) == DraughtsBoard::CanCapture) tryMoves(PlayerChain);
        else chain_ = false;
    }
    if (!chain_ && playerTurn_) beginOpponentTurn();
}

void Checkers::drawSquares(bool freshPress, bool modal, int64_t now) {
    for (int y = 0; y < board_.height(); ++y) {
        for (int x = 0; x < board_.width(); ++x) {
            const int value = board_.at(x, y);
            if (value == DraughtsBoard::PlayerPiece) {
                SceneObject* piece = element(pieces_[0][x][y]);
                if (piece && freshPress && !modal && !chain_ && playerTurn_ && piece->hitTest(0, 0) &&
                    board_.probe(x, y) != DraughtsBoard::Stuck) {
                    selected_ = {x, y};
                    std::printf("Wybrano pionek z pozycji: %d %d!\n", x, y);
                    pressedThisPress_ = pieceSelected_ = true;
                    selectionAlpha_ = 255;
                    pulseDown_ = true;
                    pulseTime_ = now;
                }
                const bool isSelected = selected_.x == x && selected_.y == y;
                if (piece) piece->draw(0, 0, isSelected ? selectionAlpha_ : 255);
            } else if (value == DraughtsBoard::OpponentPiece) {
                if (SceneObject* piece = element(pieces_[1][x][y])) piece->draw(0, 0, 255);
            }
            if (flashActive_ && flashSquare_.x == x && flashSquare_.y == y) {
                const SideArt& side = flashByPlayer_ ? player_ : enemy_;
                if (SceneObject* picture = element(side.smite)) {
                    picture->draw(screenX_[x][y] - side.offset.x, screenY_[x][y] - side.offset.y, flashAlpha_,
                                  {.absolute = true});
                }
            }
        }
    }
}

void Checkers::opponentMove(int64_t now) {
    // An opponent with no pieces or no move gives the turn straight back; checkOutcome decides
    // what that means.
    if (!board_.hasPieces(DraughtsBoard::Opponent) || !opponentCanMove()) {
        std::printf("Pokonano wroga!\n");
        playerTurn_ = true;
        return;
    }
    if (thinking_) {
        if (hourglassAlpha_ < 255) {
            if (fadeStep(now, hourglassTime_)) {
                std::printf("FadeIn hourglass!\n");
                hourglassAlpha_ = std::min(255, hourglassAlpha_ + 12);
                // thinkStart_ moves with each fade step, so the think time counts from the moment
                // the hourglass is fully shown.
                hourglassTime_ = thinkStart_ = now;
            }
        } else if (now - thinkStart_ > thinkTime_) {
            // During a chain, the choice already points at the capturing piece's landing square,
            // so no new move is drawn.
            if (!chainContinuation_) choice_ = board_.chooseOpponentMove();
            if (choice_.x < 0 || choice_.y < 0) std::printf("Nie wylosowano klocka do ruchu.\n");
            thinking_ = false;
        } else {
            std::printf("Mysli...\n");
        }
        return;
    }
    // The move waits until the hourglass has faded out completely.
    if (hourglassAlpha_ > 0) {
        if (fadeStep(now, hourglassTime_)) {
            std::printf("FadeOut hourglass!\n");
            hourglassAlpha_ = std::max(0, hourglassAlpha_ - 12);
            hourglassTime_ = now;
        }
        return;
    }
    std::printf("Zadecydowalem i mam pionek. Co dalej?\n");
    selected_ = {choice_.x, choice_.y};
    const int r = tryMoves(OpponentPerform);
    std::printf("Wyszlo: %d\n", r);
    // After a capture selected_ holds the landing square, which the follow-up probe and any
    // chained choice use.
    choice_.x = selected_.x;
    choice_.y = selected_.y;
    if (tryMoves(OpponentProbe) == DraughtsBoard::CanCapture) {
        std::printf("Chosen enemy: %d %d\n", choice_.x, choice_.y);
        std::printf("MAM JESZCZE BICIE!\n");
        thinking_ = chainContinuation_ = true;
        thinkTime_ = newThinkTime();
        return;
    }
    playerTurn_ = true;
    playTag(nextTurnSound_);
    chainContinuation_ = false;
}

void Checkers::pulseSelection(int64_t now) {
    if (selected_.x < 0) {
        selectionAlpha_ = 255;
        return;
    }
    if (!fadeStep(now, pulseTime_)) return;
    pulseTime_ = now;
    // Alpha swings between 180 and 255 in steps of 12: 255, 243 and so on down to 183, then 171 is
    // clamped to 180 and the direction turns.
    selectionAlpha_ += pulseDown_ ? -12 : 12;
    if (selectionAlpha_ <= 180) {
        selectionAlpha_ = 180;
        pulseDown_ = false;
    } else if (selectionAlpha_ >= 255) {
        selectionAlpha_ = 255;
        pulseDown_ = true;
    }
}

void Checkers::gameOver(int64_t now) {
    // A win, a loss, or a draw with restarts switched off ends the minigame.
    if (!drawn_ || !restartsAllowed_) {
        finished_ = true;
        return;
    }
    // A start position that is itself a draw would restart for ever: the leave answer still ends it.
    if (interface_.leaveFlag()) {
        finished_ = true;
        return;
    }
    // veilReady_ keeps the veil from darkening again while it lifts after a restart.
    if (veilReady_ && veil_ < 255 && fadeStep(now, veilTime_)) {
        veil_ = std::min(255, veil_ + 12);
        veilTime_ = now;
        if (veil_ == 255) veilReady_ = false;
    }
    // The board is reset only under a fully black veil.
    if (veil_ == 255 && !veilFadingOut_) restart(now);
    if (veilFadingOut_ && veil_ > 0 && fadeStep(now, veilTime_)) {
        veil_ -= 12;
        veilTime_ = now;
    }
    // drawn_ stays set until the veil is gone, so checkOutcome does not test for a draw again
    // during the fade.
    if (veilFadingOut_ && veil_ <= 0) {
        veil_ = 0;
        drawn_ = false;
        veilFadingOut_ = false;
        veilReady_ = true;
        veilTime_ = 0;
    }
}

void Checkers::restart(int64_t now) {
    // Returns to the opening position kept by start.
    board_ = start_;
    resetGame(now);
    finished_ = false;
    won_ = lost_ = false;
    if (hourglass_) {
        hourglass_->restart();
        hourglass_->setDead(false);
        hourglass_->paused = 0;
    }
    veilFadingOut_ = true;
    veilTime_ = now;
    thinkTime_ = newThinkTime();
}

void Checkers::checkOutcome() {
    // Win is tested before loss, and each flag lets its message go out only once.
    if (!won_ && !board_.hasPieces(DraughtsBoard::Opponent)) {
        std::printf("Pokonano wroga. Wygrana.\n");
        won_ = true;
        tell(Win);
        return;
    }
    if (!lost_ && !board_.hasPieces(DraughtsBoard::Player)) {
        std::printf("Pokonano gracza. Przegrana.\n");
        lost_ = true;
        tell(Loss);
        return;
    }
    if (drawn_) return;
    const bool playerCanMove = board_.canMove(DraughtsBoard::Player);
    const bool enemyCanMove = opponentCanMove();
    if (!playerCanMove && !enemyCanMove) {
        std::printf("Wrog i gracz zablokowani. Remis.\n");
        drawn_ = true;
        tell(BothStuck);
    } else if (!enemyCanMove) {
        std::printf("Wrog zablokowany. Remis.\n");
        drawn_ = true;
        tell(OpponentStuck);
    } else if (!playerCanMove) {
        std::printf("Gracz zablokowany. Remis.\n");
        drawn_ = true;
        tell(PlayerStuck);
    }
}

void Checkers::tell(Outcome outcome) {
    // The outcome's text is looked up in the minigame's section and queued as a line.
    interface_.queueLine(MinigameText(section_, kOutcomeKeys[outcome]), "L0");
}

void Checkers::destroy() {
    layers_.clear();
    hourglass_ = nullptr;
    DestroyMinigameInterface(interface_);
    decorations_.clear();
    UnloadMinigameTexts(section_);
    EndMinigameSounds(soundGroup_, false);
}

} // namespace RUV::Minigame
