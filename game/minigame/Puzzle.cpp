/*
 * Runs the jigsaw board. start builds scene objects from the folder's layers, collects the start
 * places and scatters the pieces over them. Loose pieces live in drawOrder_, back to front, with
 * top-left corners in positions_, indexed by layer slot. press picks and turns a piece, release
 * moves and snaps it, and place marks it Placed and removes it from drawOrder_. The state runs
 * from Opening through Playing, then to Celebrating or Solving, and then to Ending, with veils
 * timing the first and last steps.
 */
#include "game/minigame/Puzzle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Rand.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/minigame/BoardLayers.h"
#include "game/minigame/JigsawRules.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/Pointer.h"
#include "game/minigame/Veils.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "ximage/ParamList.h"

namespace RUV::Minigame {
namespace {

// Time a hinted piece takes to glide home, and also the gap before the next piece starts.
constexpr int64_t kGlideMs = 150;
constexpr int64_t kCelebrationMs = 2000;
constexpr int64_t kSparkleEveryMs = 250;
constexpr int64_t kAfterHintMs = 250;

} // namespace

void Puzzle::start(const StartArgs& args) {
    board_ = ResolveBoardFolder(args.main, args.wide);
    const Jigsaw::ArtSet artSet = Jigsaw::artSetOf(args.main);
    // The amulet set opens with two queued lines instead of the help.
    amulet_ = artSet == Jigsaw::ArtSet::Amulet;
    if (artSet == Jigsaw::ArtSet::Other) std::printf("inna minigra\n");
    own_ = args.ownLoading;
    next_ = args.nextLoading;
    finished_ = false;
    LoadMinigameTexts(board_.section);
    LoadMinigameInterface(interface_, args);
    layers_.read(board_.folder);

    // Reset before the build because the layer callback only ever turns rotation off or overwrites
    // the snap sound.
    rotationEnabled_ = true;
    snapSound_.clear();
    startPlaces_.clear();
    const LayerBoard::BuildOptions options{.folder = board_.folder,
                                           .animationSoundGroup = board_.folder,
                                           .animationKind = Animation,
                                           .loading = own_};
    layers_.build(options, [&](int, const PsdLayer& layer, const ParamList& params) {
        using namespace ObjectFlag;
        const JigsawLayer read = ReadJigsawLayer(params);
        // One layer that disables rotation disables it for the whole board; the last layer naming
        // a snap sound wins.
        if (read.disablesRotation) rotationEnabled_ = false;
        if (!read.snapSound.empty()) snapSound_ = read.snapSound;
        switch (read.role) {
        case JigsawLayer::Piece:
        case JigsawLayer::SelectedPiece: {
            const int kind = read.role == JigsawLayer::SelectedPiece ? Jigsaw::SelectedLayer : Jigsaw::Loose;
            return std::make_unique<SceneObject>(kind, layer.name, params, layer, Active | Visible | OwnImage);
        }
        case JigsawLayer::StartPlace:
            // Only the start place's centre is kept, and it makes no scene object: a layer at left
            // 100 with width 40 gives x 120.
            startPlaces_.push_back({layer.left + layer.width / 2, layer.top + layer.height / 2});
            return std::unique_ptr<SceneObject>();
        case JigsawLayer::SettingsOnly:
            return std::unique_ptr<SceneObject>();
        case JigsawLayer::Picture:
            break;
        }
        return std::make_unique<SceneObject>(Picture, layer.name, params, layer, Visible | OwnImage);
    });
    // The sound joins the folder's group, which destroy unregisters.
    if (!snapSound_.empty()) SoundManager::Instance().registerSound(snapSound_, board_.folder);

    positions_.assign(layers_.slots().size(), {});
    drawOrder_.clear();
    const std::vector<int> pieces = pieceSlots();
    // The board is played only when chooseStartPlaces gives one place per piece; otherwise it logs
    // both counts and finishes at once.
    const std::vector<int> places = Jigsaw::chooseStartPlaces(static_cast<int>(pieces.size()),
                                                              static_cast<int>(startPlaces_.size()));
    if (pieces.empty() || places.size() != pieces.size()) {
        std::printf("[PUZZLE] %s: %zu pieces need as many start places, the folder has %zu; skipping it\n",
                    board_.folder.c_str(), pieces.size(), startPlaces_.size());
        finished_ = true;
    } else {
        for (std::size_t n = 0; n < pieces.size(); ++n) {
            SceneObject& piece = *element(pieces[n]);
            const Position centre = startPlaces_[places[n]];
            // The place is a centre, so the corner moves back by half the piece: centre (120, 80)
            // with a 40 by 30 piece gives (100, 65).
            positions_[pieces[n]] = {centre.x - piece.width() / 2, centre.y - piece.height() / 2};
            piece.kind = Jigsaw::scatteredKind(rotationEnabled_);
            drawOrder_.push_back(pieces[n]);
        }
    }
    effects_.clear();
    dragged_ = lastPressed_ = -1;
    pressTime_ = lastSparkle_ = 0;
    introDone_ = false;
    lastFrame_ = Kest3::TimeMillis();
    setState(State::Opening, lastFrame_);
}

std::vector<int> Puzzle::pieceSlots() const {
    std::vector<int> slots;
    for (int slot = 0; slot < static_cast<int>(layers_.slots().size()); ++slot) {
        const SceneObject* e = element(slot);
        // Piece kinds form the range Loose to Placed; empty slots are skipped.
        if (e && e->kind >= Jigsaw::Loose && e->kind <= Jigsaw::Placed) slots.push_back(slot);
    }
    return slots;
}

bool Puzzle::isLoose(int slot) const { return Jigsaw::isTurnable(element(slot)->kind); }

void Puzzle::setState(State state, int64_t now) {
    state_ = state;
    stateTime_ = now;
}

void Puzzle::frame() {
    AdvanceMinigameSounds();
    if (finished_) return;
    if (!introDone_) intro();
    const int64_t now = Kest3::TimeMillis();
    // Animations and effects advance by the milliseconds since the last frame.
    layers_.animations().updateAll(now - lastFrame_);
    effects_.update(now - lastFrame_);
    lastFrame_ = now;

    bool overInterface = false;
    if (state_ == State::Playing) {
        overInterface = interface_.overInterface();
        // A hint is taken only while playing, and any drag in progress is dropped.
        if (interface_.hintRequested()) {
            setState(State::Solving, now);
            dragged_ = -1;
        }
    }
    const bool modal = interface_.modalOpen();
    // Presses start drags only while playing, off the interface and with no modal open; a release
    // needs only a drag and a pointer off the interface.
    if (PointerWentDown() && !overInterface && state_ == State::Playing && !modal) press();
    if (PointerWentUp() && !overInterface && dragged_ >= 0) release();

    // Back to front: pictures and animations, then pieces, then effects, then the interface on
    // top.
    for (const auto& slot : layers_.slots()) {
        if (!slot) continue;
        if (slot->kind == Picture) slot->draw(0, 0, 255);
        if (slot->kind == Animation && slot->animation()) slot->animation()->draw(0, 0, 1.0f, 1.0f, 1.0f);
    }
    drawPieces(now);
    if (state_ == State::Solving) solveStep(now);

    // Only a board finished by hand celebrates; after a hint, solveStep leads straight to Ending.
    if (state_ == State::Playing && drawOrder_.empty()) setState(State::Celebrating, now);
    if (state_ == State::Celebrating) celebrate(now);
    effects_.draw();
    interface_.frame();
    if (interface_.leaveFlag() && state_ == State::Playing) setState(State::Ending, now);
    if (state_ == State::Ending && DrawEndingVeil(next_, now - stateTime_)) finished_ = true;
    if (state_ == State::Opening && DrawOpeningVeil(own_, now - stateTime_)) setState(State::Playing, now);
}

void Puzzle::intro() {
    introDone_ = true;
    if (amulet_) {
        interface_.queueLine(MinigameText(board_.section, "start_mg_d1"), "L2");
        interface_.queueLine(MinigameText(board_.section, "start_mg_d2"), "R2");
    } else {
        interface_.showHelp();
    }
}

bool Puzzle::pieceHit(int slot) const {
    const SceneObject& piece = *element(slot);
    const int w = piece.width(), h = piece.height();
    // Undo the piece's quarter turns about its centre to find the point of the upright picture.
    double dx = Kest3::MouseX(0) - (positions_[slot].x + w / 2.0);
    double dy = Kest3::MouseY(0) - (positions_[slot].y + h / 2.0);
    // Each step turns the offset a quarter back, from (dx, dy) to (-dy, dx): one turn maps (10, 0)
    // to (0, 10).
    for (int turn = Jigsaw::Upright; turn < piece.kind; ++turn) {
        const double x = dx;
        dx = -dy;
        dy = x;
    }
    const int lx = static_cast<int>(dx + w / 2.0), ly = static_cast<int>(dy + h / 2.0);
    if (lx < 0 || ly < 0 || lx >= w || ly >= h) return false;
    Kest3::Picture* picture = piece.image();
    // While the picture is not ready, the whole box counts as a hit; otherwise the pixel's top
    // byte must be non-zero.
    if (!picture || !picture->IsReady()) return true;
    return (picture->GetPixel(lx, ly) >> 24) != 0;
}

void Puzzle::press() {
    const int x = Kest3::MouseX(0), y = Kest3::MouseY(0);
    // The search goes topmost first, because the last piece in drawOrder_ is drawn last.
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
        const int slot = *it;
        if (!isLoose(slot) || !pieceHit(slot)) continue;
        SceneObject& piece = *element(slot);
        // Two presses are timed by their own events: in slow frames the gap between the frames that
        // saw them says nothing about how quickly the player clicked.
        const int64_t pressedAt = Kest3::MouseTimeMillis(0);
        if (rotationEnabled_ && Jigsaw::isDoubleClick(slot == lastPressed_, pressedAt - pressTime_, x - pressAt_.x,
                                                      y - pressAt_.y)) {
            // A double click turns the piece once and recentres it on the pointer.
            piece.kind = Jigsaw::turnedOnce(piece.kind);
            positions_[slot] = {x - piece.width() / 2, y - piece.height() / 2};
        }
        dragged_ = lastPressed_ = slot;
        pressTime_ = pressedAt;
        pressAt_ = {x, y};
        // Moving the piece to the end draws it above the others and makes it the first one tried
        // on the next press.
        drawOrder_.erase(std::find(drawOrder_.begin(), drawOrder_.end(), slot));
        drawOrder_.push_back(slot);
        return;
    }
    // A press that hits no loose piece drops any drag.
    dragged_ = -1;
}

void Puzzle::release() {
    const int slot = dragged_;
    dragged_ = -1;
    const int moveX = Kest3::MouseX(0) - pressAt_.x, moveY = Kest3::MouseY(0) - pressAt_.y;
    Position& at = positions_[slot];
    // The piece moves by the pointer's travel since the press: pressed at (200, 100) and released
    // at (260, 90), it moves by (60, -10).
    at = {at.x + moveX, at.y + moveY};
    snap(slot);
    const SceneObject& piece = *element(slot);
    // A snapped piece is no longer loose; a loose piece that staysOnScreen refuses goes back to
    // where it lay.
    if (isLoose(slot) && !Jigsaw::staysOnScreen(at.x, at.y, piece.width(), piece.height(), Kest3::LogicalWidth(),
                                                 Kest3::LogicalHeight())) {
        at = {at.x - moveX, at.y - moveY};
    }
}

void Puzzle::snap(int slot) {
    SceneObject& piece = *element(slot);
    if (!Jigsaw::snaps(piece.kind, positions_[slot].x, positions_[slot].y, piece.x(), piece.y())) return;
    place(slot);
    if (!snapSound_.empty()) SoundManager::Instance().play(snapSound_, 1.0f, false, false);
    effects_.add(interface_.createEffect("fx_minigame", piece.x(), piece.y(), piece.width(), piece.height()));
}

void Puzzle::place(int slot) {
    element(slot)->kind = Jigsaw::Placed;
    // A placed piece sits at its home position and leaves drawOrder_, so it can no longer be
    // pressed or dragged.
    positions_[slot] = {element(slot)->x(), element(slot)->y()};
    std::erase(drawOrder_, slot);
}

void Puzzle::drawPieces(int64_t now) {
    for (int slot : pieceSlots()) {
        if (element(slot)->kind == Jigsaw::Placed) element(slot)->draw(0, 0, 255);
    }
    for (std::size_t n = 0; n < drawOrder_.size(); ++n) {
        const int slot = drawOrder_[n];
        SceneObject& piece = *element(slot);
        Position at = positions_[slot];
        // While the button is held, the dragged piece is drawn offset by the pointer's travel;
        // positions_ changes only on release.
        if (slot == dragged_ && PointerHeld()) {
            at = {at.x + Kest3::MouseX(0) - pressAt_.x, at.y + Kest3::MouseY(0) - pressAt_.y};
        }
        if (state_ == State::Solving && n + 1 == drawOrder_.size()) {
            // The last loose piece flies home as it lies; it stands upright once it lands.
            const int64_t part = std::min<int64_t>(now - stateTime_, kGlideMs);
            // Halfway through the glide, at part 75 of 150, a piece at x 100 with home x 300 is
            // drawn at x 200.
            at = {at.x + static_cast<int>((piece.x() - at.x) * part / kGlideMs),
                  at.y + static_cast<int>((piece.y() - at.y) * part / kGlideMs)};
        }
        piece.draw(at.x, at.y, 255, {.absolute = true, .angle = Jigsaw::angleOf(piece.kind)});
    }
}

void Puzzle::solveStep(int64_t now) {
    if (!drawOrder_.empty()) {
        if (now - stateTime_ < kGlideMs) return;
        // Every kGlideMs the gliding piece is placed, and the timer restarts for the next one in
        // drawOrder_.
        place(drawOrder_.back());
        stateTime_ = now;
        return;
    }
    if (now - stateTime_ > kAfterHintMs) setState(State::Ending, now);
}

void Puzzle::celebrate(int64_t now) {
    if (now - stateTime_ > kCelebrationMs) {
        setState(State::Ending, now);
        return;
    }
    if (now - lastSparkle_ < kSparkleEveryMs) return;
    lastSparkle_ = now;
    const std::vector<int> pieces = pieceSlots();
    // Tries at most 1000 random picks to find a placed piece for this sparkle.
    for (int pick = 0; pick < 1000 && !pieces.empty(); ++pick) {
        const SceneObject& piece = *element(pieces[Kest3::Rand() % pieces.size()]);
        if (piece.kind != Jigsaw::Placed) continue;
        effects_.add(interface_.createEffect("fx_minigame", piece.x(), piece.y(), piece.width(), piece.height()));
        break;
    }
}

void Puzzle::destroy() {
    effects_.clear();
    layers_.clear();
    DestroyMinigameInterface(interface_);
    positions_.clear();
    drawOrder_.clear();
    UnloadMinigameTexts(board_.section);
    // The folder's group also holds the snap sound and the layer animations' sounds, and its name
    // is printed.
    EndMinigameSounds(board_.folder, true);
}

} // namespace RUV::Minigame
