/*
 * Runs the four-rings puzzle as a minigame. start sorts the board's layers into ring, cell and way
 * slots, and frame advances time, draws the board and routes clicks through a small state machine.
 * A click or the solver starts a move by setting state_ to Turning or Exchanging, with stateTime_
 * as the start time. Drawing animates from the elapsed time, and finishMove applies the move to
 * puzzle_ once its duration has passed. Cells are placed around every ring using offsets measured
 * around ring 0, so cellCentre, ringAngle and drawCells must agree on the same turn count.
 */
#include "game/minigame/Circles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Clock.h"
#include "engine/platform/Rand.h"
#include "game/Loading.h"
#include "game/minigame/BoardLayers.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/Pointer.h"
#include "game/minigame/Veils.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "ximage/ParamList.h"

namespace RUV::Minigame {
namespace {

// Durations of one animated quarter turn and of one exchange; both are halved while the puzzle
// solves itself.
constexpr int64_t kTurnMs = 200;
constexpr int64_t kExchangeMs = 350;
constexpr int64_t kCelebrationStepMs = 1000;
// The art turns cells by this many radians per quarter turn while a ring moves; not quite pi / 2.
constexpr double kQuarterRadians = 1.57;

double centreX(const SceneObject& e) { return e.x() + e.width() / 2.0; }
double centreY(const SceneObject& e) { return e.y() + e.height() / 2.0; }

} // namespace

void Circles::start(const StartArgs& args) {
    board_ = ResolveBoardFolder(args.main, args.wide);
    own_ = args.ownLoading;
    next_ = args.nextLoading;
    finished_ = false;
    LoadMinigameTexts(board_.section);
    if (own_) own_->progress(0);
    LoadMinigameInterface(interface_, args);
    layers_.read(board_.folder);

    // Every table starts at -1 so complete() can tell which ring, cell or way numbers no layer
    // supplied.
    rings_.fill(-1);
    cells_.fill(-1);
    ways_.fill(-1);
    const LayerBoard::BuildOptions options{.folder = board_.folder,
                                           .animationSoundGroup = board_.folder,
                                           .animationKind = Animation,
                                           .loading = own_};
    // A layer that gives a ring, cell or way number becomes an active element and is recorded in
    // the matching table. A later layer with the same number replaces the earlier one in the
    // table, but both stay in the board.
    layers_.build(options, [&](int index, const PsdLayer& layer, const ParamList& params) {
        using namespace ObjectFlag;
        const RingsLayer read = ReadRingsLayer(params);
        if (read.role == RingsLayer::Plain) {
            return std::make_unique<SceneObject>(Plain, layer.name, params, layer, Visible | OwnImage);
        }
        if (read.index < 0) {
            std::printf("[CIRCLES] %s: layer \"%s\": %s=%s is not 1..4; the layer is ignored\n", board_.folder.c_str(),
                        layer.name.c_str(), read.key, params.get(read.key).c_str());
            return std::unique_ptr<SceneObject>();
        }
        static constexpr Kind kKinds[] = {Plain, Ring, Cell, Way};
        std::array<int, 4>& table = read.role == RingsLayer::Ring ? rings_ : read.role == RingsLayer::Cell ? cells_ : ways_;
        table[read.index] = index;
        return std::make_unique<SceneObject>(kKinds[read.role], layer.name, params, layer, Active | Visible | OwnImage);
    });

    // An incomplete board ends the minigame at once; frame returns early once finished_ is set.
    if (!complete()) {
        std::printf("[CIRCLES] %s: the board needs rings, cells and ways numbered 1 to 4; skipping it\n",
                    board_.folder.c_str());
        finished_ = true;
    } else {
        // Each cell's offset is measured from the centre of ring 0 and then reused for every ring,
        // so the art must lay the four cells out around ring 0. For example, ring 0 centred at
        // (200,150) and cell 1 centred at (240,150) give offset (40,0).
        const SceneObject& first = *element(rings_[0]);
        for (int p = 0; p < 4; ++p) {
            const SceneObject& cell = *element(cells_[p]);
            offsets_[p] = {centreX(cell) - centreX(first), centreY(cell) - centreY(first)};
        }
    }
    if (XImage* fx = layers_.animations().find("fx_minigame")) fx->paused = 1;
    celebration_ = -1;
    active_ = -1;
    autoSolve_ = false;
    // The puzzle is shuffled from its reset state on every start.
    puzzle_.reset();
    puzzle_.shuffle();
    effects_.clear();
    lastFrame_ = Kest3::TimeMillis();
    setState(State::Opening, lastFrame_);
}

int Circles::ringOfSlot(int slot) const {
    const auto it = std::find(rings_.begin(), rings_.end(), slot);
    return it == rings_.end() ? -1 : static_cast<int>(it - rings_.begin());
}

bool Circles::complete() const {
    for (int n = 0; n < 4; ++n) {
        if (rings_[n] < 0 || cells_[n] < 0 || ways_[n] < 0) return false;
    }
    return true;
}

void Circles::setState(State state, int64_t now) {
    state_ = state;
    stateTime_ = now;
}

void Circles::frame() {
    AdvanceMinigameSounds();
    int64_t now = Kest3::TimeMillis();
    // Sounds keep advancing after the game has finished; everything else stops.
    if (finished_) return;
    // While the puzzle solves itself, every Play frame starts the solver's next move, so moves
    // follow without pause. A None move leaves the state in Play.
    if (state_ == State::Play && autoSolve_) startMove(puzzle_.solverMove(), now);
    layers_.animations().updateAll(now - lastFrame_);
    effects_.update(now - lastFrame_);
    lastFrame_ = now;

    bool overInterface = false;
    if (state_ == State::Play) overInterface = interface_.overInterface();
    if (state_ == State::Celebrating) celebrate(now);

    // Drawing follows slot order, so layer order decides overlap; cells are drawn last, above
    // every layer.
    for (int slot = 0; slot < static_cast<int>(layers_.slots().size()); ++slot) {
        SceneObject* e = element(slot);
        if (!e) continue;
        if (e->kind == Animation && e->animation()) e->animation()->draw(0, 0, 1.0f, 1.0f, 1.0f);
        if (e->kind == Plain || e->kind == Way) e->draw(0, 0, 255);
        if (e->kind == Ring) {
            // A second layer with the same ring number is drawn but does not turn.
            const int ring = ringOfSlot(slot);
            e->draw(0, 0, 255, {.angle = ring >= 0 ? ringAngle(ring, now) : 0});
        }
    }
    drawCells(now);

    // A hint switches self-solving on for the rest of the game. From then on clicks are ignored
    // and move durations halve.
    if (state_ == State::Play && interface_.hintRequested() && !autoSolve_) {
        autoSolve_ = true;
        stateTime_ = interface_.hintRequestTime();
    }
    if (PointerWentUp() && !overInterface && !autoSolve_ && state_ == State::Play) handleClick(now);
    effects_.draw();
    interface_.frame();
    if (interface_.leaveFlag() && state_ == State::Play) setState(State::Ending, now);

    if (state_ == State::Ending && DrawEndingVeil(next_, now - stateTime_)) finished_ = true;
    if (state_ == State::Opening && DrawOpeningVeil(own_, now - stateTime_)) setState(State::Play, stateTime_);
    // Moves are completed after this frame's drawing, so the last frame of a move is drawn at its
    // full clamped angle or shift before the puzzle changes.
    finishMove(now);
}

void Circles::startMove(const RingsPuzzle::Move& move, int64_t now) {
    if (move.kind == RingsPuzzle::Move::Kind::None) return;
    active_ = move.index;
    setState(move.kind == RingsPuzzle::Move::Kind::Turn ? State::Turning : State::Exchanging, now);
}

void Circles::handleClick(int64_t now) {
    // Rings are tested before ways, and among overlapping hits the higher index wins; only a way
    // click plays the sound.
    int hitRing = -1;
    for (int r = 0; r < 4; ++r) {
        if (element(rings_[r])->hitTest(0, 0)) hitRing = r;
    }
    if (hitRing >= 0) {
        startMove({RingsPuzzle::Move::Kind::Turn, hitRing}, now);
        return;
    }
    int hitWay = -1;
    for (int w = 0; w < 4; ++w) {
        if (element(ways_[w])->hitTest(0, 0)) hitWay = w;
    }
    if (hitWay < 0) return;
    startMove({RingsPuzzle::Move::Kind::Exchange, hitWay}, now);
    SoundManager::Instance().play("tofind", 1.0f, false, false);
}

void Circles::finishMove(int64_t now) {
    const int64_t elapsed = now - stateTime_;
    // A turn ends after 200 ms (100 ms when self-solving). Only then does puzzle_ record it, and
    // ringAngle drops the animated part because the state is no longer Turning.
    if (state_ == State::Turning && elapsed > (autoSolve_ ? kTurnMs / 2 : kTurnMs)) {
        puzzle_.turn(active_);
        setState(State::Play, stateTime_);
    }
    // Play is set before the exchange so that a solve can move straight on to Celebrating with a
    // fresh start time.
    if (state_ == State::Exchanging && elapsed > (autoSolve_ ? kExchangeMs / 2 : kExchangeMs)) {
        setState(State::Play, stateTime_);
        puzzle_.exchange(active_);
        if (puzzle_.solved()) setState(State::Celebrating, now);
    }
}

void Circles::celebrate(int64_t now) {
    // A self-solved puzzle skips the celebration and goes straight to the ending veil.
    if (autoSolve_) {
        setState(State::Ending, now);
        return;
    }
    // celebration_ climbs by at most one per frame towards the whole seconds elapsed. Ring 0
    // flashes at 0 s, ring 1 at 1 s, up to ring 3 at 3 s; seconds 4 to 6 are quiet, and at 7 s the
    // ending begins.
    const int seconds = static_cast<int>((now - stateTime_) / kCelebrationStepMs);
    if (seconds == celebration_) return;
    ++celebration_;
    if (celebration_ >= 0 && celebration_ <= 3) {
        const SceneObject& ring = *element(rings_[celebration_]);
        SoundManager::Instance().play("tofind", 1.0f, false, false);
        effects_.add(interface_.createEffect("fx_minigame", ring.x(), ring.y(), ring.width(), ring.height()));
    }
    if (celebration_ > 6) setState(State::Ending, now);
}

int32_t Circles::ringAngle(int ring, int64_t now) const {
    // Each completed quarter turn counts as -1024 angle units, and a turn in progress adds up to
    // -1024 more. For example, a ring with one turn done that is 100 of 200 ms into its next turn
    // gives -1024 - 512 = -1536.
    int32_t angle = -1024 * puzzle_.turnCount(ring);
    if (state_ == State::Turning && ring == active_) {
        const int64_t duration = autoSolve_ ? kTurnMs / 2 : kTurnMs;
        angle += static_cast<int32_t>(std::clamp<int64_t>(-1024 * (now - stateTime_) / duration, -1024, 1024));
    }
    return angle;
}

Circles::Point Circles::cellCentre(int ring, int k, int64_t now) const {
    Point offset = offsets_[k];
    // Whole quarter turns exactly: anticlockwise on screen, where y grows downwards.
    for (int t = 0; t < puzzle_.turnCount(ring); ++t) offset = {offset.y, -offset.x};
    if (state_ == State::Turning && ring == active_) {
        // The in-progress part is ringAngle minus the whole turns, converted at kQuarterRadians
        // per 1024 units. For example, -512 gives about -0.785 rad, which rotates offset (40,0) to
        // about (28,-28), halfway towards (0,-40).
        const double partial = (ringAngle(ring, now) + 1024.0 * puzzle_.turnCount(ring)) * kQuarterRadians / 1024.0;
        offset = {offset.x * std::cos(partial) - offset.y * std::sin(partial),
                  offset.x * std::sin(partial) + offset.y * std::cos(partial)};
    }
    const SceneObject& r = *element(rings_[ring]);
    return {centreX(r) + offset.x, centreY(r) + offset.y};
}

void Circles::drawCells(int64_t now) {
    // Without every ring and cell, the tables hold -1 and element() would give null.
    if (!complete()) return;
    // During an exchange the four crossing elements slide straight towards the facing cells.
    std::array<std::array<Point, 4>, 4> shift{};
    if (state_ == State::Exchanging) {
        const double duration = autoSolve_ ? kExchangeMs / 2.0 : kExchangeMs;
        const double f = std::clamp((now - stateTime_) / duration, 0.0, 1.0);
        // These are the two rings the way joins; for example, way 3 joins ring 3 and ring 0.
        const int first = active_, second = (active_ + 1) % 4;
        for (const RingsPuzzle::FacingPair& pair : RingsPuzzle::facingPairs(active_)) {
            // Each facing pair moves f of the way towards each other, in opposite directions.
            // Halfway, from (100,100) and to (140,100) give shifts (20,0) and (-20,0), so both sit
            // at (120,100).
            const int a = puzzle_.cellAt(first, pair.first) % 4, b = puzzle_.cellAt(second, pair.second) % 4;
            const Point from = cellCentre(first, a, now), to = cellCentre(second, b, now);
            shift[first][a] = {(to.x - from.x) * f, (to.y - from.y) * f};
            shift[second][b] = {(from.x - to.x) * f, (from.y - to.y) * f};
        }
    }
    // Only slots recorded in rings_ pass, so each ring's cells are drawn once.
    for (int slot = 0; slot < static_cast<int>(layers_.slots().size()); ++slot) {
        const int ring = ringOfSlot(slot);
        if (ring < 0) continue;
        const int32_t angle = ringAngle(ring, now);
        for (int k = 0; k < 4; ++k) {
            // A cell value divided by 4 picks the picture; for example, 9 shows cells_[2]. One
            // picture element is drawn at several positions in absolute coordinates, using the
            // ring's angle so it turns with its ring.
            SceneObject& picture = *element(cells_[puzzle_.cell(4 * ring + k) / 4]);
            const Point centre = cellCentre(ring, k, now);
            const int x = static_cast<int>(std::lround(centre.x + shift[ring][k].x - picture.width() / 2.0));
            const int y = static_cast<int>(std::lround(centre.y + shift[ring][k].y - picture.height() / 2.0));
            picture.draw(x, y, 255, {.absolute = true, .angle = angle});
        }
    }
}

void Circles::destroy() {
    effects_.clear();
    layers_.clear();
    DestroyMinigameInterface(interface_);
    UnloadMinigameTexts(board_.section);
    EndMinigameSounds(board_.folder, true);
}

} // namespace RUV::Minigame
