/*
 * Runs a Mastermind puzzle on a layered board. start builds the board, sorts layers into pieces,
 * holes and markers, and hands the colours and holes to the MastermindBoard rules. frame then
 * moves through the phases Opening, Play, Retry, Won or Solving, and Ending. Pieces are dragged
 * onto holes of the current row. Once every hole is filled, the row is scored, its markers shown
 * and the seated pieces hidden. pieceSlots_ and holeSlots_ turn the rules' piece and hole numbers
 * into layer slots, so their order must match the vectors given to setup.
 */
#include "game/minigame/Mastermind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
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

// How long a scored, unsolved row waits before the hidden pieces reappear and play resumes.
constexpr int64_t kRetryMs = 750;
// One hole of the winning row flashes per step.
constexpr int64_t kRevealStepMs = 750;
// One piece slides into its hole per step of the hint's solution.
constexpr int64_t kSolveStepMs = 250;
const char* const kDropSound = "mastermind";

} // namespace

void Mastermind::start(const StartArgs& args) {
    board_ = ResolveBoardFolder(args.main, args.wide);
    own_ = args.ownLoading;
    next_ = args.nextLoading;
    finished_ = false;
    LoadMinigameTexts(board_.section);
    if (own_) own_->progress(0);
    LoadMinigameInterface(interface_, args);
    layers_.read(board_.folder);
    SoundManager::Instance().registerSound(kDropSound, board_.folder);

    pieceSlots_.clear();
    holeSlots_.clear();
    markers_.clear();
    std::vector<int> colours;
    std::vector<MastermindBoard::Hole> holes;
    int rowCount = 0;
    const LayerBoard::BuildOptions options{.folder = board_.folder,
                                           .animationSoundGroup = board_.folder,
                                           .animationKind = Animation,
                                           .loading = own_};
    layers_.build(options, [&](int index, const PsdLayer& layer, const ParamList& params) {
        using namespace ObjectFlag;
        const MastermindLayer read = ReadMastermindLayer(params);
        // Counted for every layer that marks a row, whatever its role, so rowCount is the number
        // of such layers.
        if (read.marksRow) ++rowCount;
        int role = Decoration;
        uint32_t flags = Visible | OwnImage;
        switch (read.role) {
        case MastermindLayer::Piece:
            role = Piece;
            flags = Active | Visible | OwnImage;
            // A piece's number is its position here and in colours, which is how the rules' piece
            // numbers map back to slots.
            pieceSlots_.push_back(index);
            colours.push_back(read.colour);
            break;
        case MastermindLayer::Hole:
            role = Hole;
            flags = Active | Visible | OwnImage;
            holeSlots_.push_back(index);
            holes.push_back({read.row, read.number});
            break;
        case MastermindLayer::Marker:
            role = MarkerRole;
            flags = OwnImage;
            // Markers are built without Visible, so they stay hidden until scoring shows them.
            markers_.push_back({index, read.row, read.number, read.marker});
            break;
        case MastermindLayer::Decoration:
            break;
        }
        return std::make_unique<SceneObject>(role, layer.name, params, layer, flags);
    });

    // A refusal only sets finished_, so the run ends at the next frame; destroy still releases
    // what was built.
    switch (rules_.setup(colours, holes, rowCount)) {
    case MastermindBoard::Refusal::NoRow:
        std::printf("[MASTERMIND] %s: the board has no row (no hole of position 1 names its row); skipping it\n",
                    board_.folder.c_str());
        finished_ = true;
        break;
    case MastermindBoard::Refusal::TooFewPieces:
        std::printf("[MASTERMIND] %s: %d pieces cannot fill a row of %d holes; skipping it\n", board_.folder.c_str(),
                    rules_.pieceCount(), rules_.rowLength());
        finished_ = true;
        break;
    case MastermindBoard::Refusal::None:
        break;
    }
    dragged_ = -1;
    grabX_ = grabY_ = -1;
    revealed_ = -1;
    if (XImage* fx = layers_.animations().find("fx_minigame")) fx->paused = 1;
    phase_ = Phase::Opening;
    // phaseTime_ times the current phase, and lastFrame_ yields the elapsed time fed to the
    // animations.
    phaseTime_ = lastFrame_ = Kest3::TimeMillis();
}

void Mastermind::frame() {
    AdvanceMinigameSounds();
    const int64_t now = Kest3::TimeMillis();
    // Animations and effects keep advancing even after the run has finished.
    const int64_t elapsed = now - lastFrame_;
    layers_.animations().updateAll(elapsed);
    effects_.update(elapsed);
    lastFrame_ = now;
    if (finished_) return;

    bool interfaceBusy = false;
    if (phase_ == Phase::Play) {
        interfaceBusy = interface_.overInterface();
        if (phase_ == Phase::Play && interface_.hintRequested()) takeHint(now);
    }
    if (phase_ == Phase::Won) revealWinningRow(now);
    if (phase_ == Phase::Solving) solveStep(now);
    // Releasing over a hole of the current row drops the dragged piece there; otherwise the drag
    // just ends below.
    if (PointerWentUp() && dragged_ >= 0 && phase_ == Phase::Play) dropPiece();
    if (PointerWentUp()) dragged_ = -1;

    if (PointerWentDown() && !interfaceBusy && phase_ == Phase::Play) {
        const int grabbed = grabbedPiece(interfaceBusy);
        if (grabbed >= 0) {
            dragged_ = grabbed;
            grabX_ = Kest3::MouseX(0);
            grabY_ = Kest3::MouseY(0);
            // A seated piece is drawn centred on its hole, so the grab offset gains the gap
            // between the hole's centre and the piece's own. For example, with the piece centre at
            // x 100, the hole centre at 300 and the pointer at 305, grabX_ is 105, giving a
            // drawing offset of 200 that keeps the piece's centre at 300.
            const int hole = rules_.pieceLink(grabbed);
            if (hole >= 0) {
                const SceneObject& piece = *element(pieceSlots_[grabbed]);
                const SceneObject& seat = *element(holeSlots_[hole]);
                grabX_ += (piece.x() + piece.width() / 2) - (seat.x() + seat.width() / 2);
                grabY_ += (piece.y() + piece.height() / 2) - (seat.y() + seat.height() / 2);
            }
        }
    }
    drawBoard(now);
    if (dragged_ >= 0) {
        // The dragged piece is drawn last, over the board, shifted by how far the pointer moved
        // since the grab.
        element(pieceSlots_[dragged_])->draw(Kest3::MouseX(0) - grabX_, Kest3::MouseY(0) - grabY_, 255);
    }
    // Checked on every Play frame; scoring returns early until every hole of the current row is
    // filled.
    if (phase_ == Phase::Play) scoreRow(now);
    if (phase_ == Phase::Retry && now - phaseTime_ > kRetryMs) {
        for (int slot : pieceSlots_) {
            if (!element(slot)->has(ObjectFlag::Visible)) element(slot)->show(true);
        }
        phase_ = Phase::Play;
    }
    effects_.draw();
    interface_.frame();
    // A leave request only starts the ending veil from Play; in other phases it waits.
    if (interface_.leaveFlag() && phase_ == Phase::Play) {
        phase_ = Phase::Ending;
        phaseTime_ = now;
    }
    if (phase_ == Phase::Ending && DrawEndingVeil(next_, now - phaseTime_)) finished_ = true;
    // Play starts only once the opening veil reports that it is done.
    if (phase_ == Phase::Opening && DrawOpeningVeil(own_, now - phaseTime_)) phase_ = Phase::Play;
}

void Mastermind::takeHint(int64_t now) {
    phase_ = Phase::Solving;
    phaseTime_ = now;
    dragged_ = -1;
    rules_.placeSolution();
}

void Mastermind::revealWinningRow(int64_t now) {
    // m counts whole steps since the win, and revealed_ holds the last step handled, so each hole
    // flashes once; for example, 1600 ms gives m = 2, the third position.
    const int m = static_cast<int>((now - phaseTime_) / kRevealStepMs);
    if (m == revealed_) return;
    if (m < rules_.rowLength()) {
        const int wonRow = rules_.currentRow() - 1;
        for (std::size_t h = 0; h < holeSlots_.size(); ++h) {
            const MastermindBoard::Hole& hole = rules_.holes()[h];
            if (hole.row != wonRow || hole.position != m + 1) continue;
            const SceneObject& seat = *element(holeSlots_[h]);
            effects_.add(interface_.createEffect("fx_minigame", seat.x(), seat.y(), seat.width(), seat.height()));
            SoundManager::Instance().play("tofind", 1.0f, false, false);
        }
        revealed_ = m;
    } else if (m > rules_.rowLength() + 2) {
        phase_ = Phase::Ending;
        phaseTime_ = now;
    }
}

void Mastermind::solveStep(int64_t now) {
    const int m = static_cast<int>((now - phaseTime_) / kSolveStepMs);
    // Once every piece has arrived, the Correct markers of the current row are shown.
    if (m >= rules_.rowLength()) {
        for (const Marker& marker : markers_) {
            SceneObject& e = *element(marker.slot);
            if (marker.row == rules_.currentRow() && marker.kind == MastermindBoard::Marker::Correct &&
                !e.has(ObjectFlag::Visible)) {
                e.show(true);
            }
        }
    }
    // With a row of 4, the ending starts at m = 9, that is after 2250 ms.
    if (m > rules_.rowLength() + 4) {
        phase_ = Phase::Ending;
        phaseTime_ = now;
    }
}

void Mastermind::dropPiece() {
    for (std::size_t h = 0; h < holeSlots_.size(); ++h) {
        // The first hole of the current row under the pointer takes the piece. If there is none,
        // the rules' links stay as they were.
        if (rules_.holes()[h].row != rules_.currentRow() || !element(holeSlots_[h])->hitTest(0, 0)) continue;
        rules_.drop(dragged_, static_cast<int>(h));
        SoundManager::Instance().play(kDropSound, 1.0f, false, false);
        return;
    }
}

// Of all pieces under the pointer, the last in piece order wins.
int Mastermind::grabbedPiece(bool interfaceBusy) const {
    if (interfaceBusy) return -1;
    // The topmost piece under the pointer: the last in layer order.
    int grabbed = -1;
    for (int piece = 0; piece < rules_.pieceCount(); ++piece) {
        const int hole = rules_.pieceLink(piece);
        // A seated piece is tested through its hole's element, since that is where it is drawn.
        const SceneObject& target = *layers_.slots()[hole >= 0 ? holeSlots_[hole] : pieceSlots_[piece]];
        if (target.hitTest(0, 0)) grabbed = piece;
    }
    return grabbed;
}

void Mastermind::drawCentredOn(SceneObject& piece, const SceneObject& hole, bool ignoreFlags) {
    // For example, a hole at x 200 with width 60 and a piece of width 40 give x = 200 + 30 - 20 =
    // 210.
    const int x = hole.x() + hole.width() / 2 - piece.width() / 2;
    const int y = hole.y() + hole.height() / 2 - piece.height() / 2;
    if (!ignoreFlags) {
        piece.draw(x, y, 255, {.absolute = true});
        return;
    }
    // Earlier rows keep showing their pieces after the pieces themselves went back to the pool.
    Kest3::Picture* picture = piece.image();
    // A picture that is missing or not ready is simply not drawn.
    if (picture && picture->IsReady()) {
        picture->Draw(static_cast<float>(x), static_cast<float>(y), -1.0f, 0, 0, -1, -1, 255, 0, 0xFFFFFFFFu,
                      static_cast<uint32_t>(piece.blend));
    }
}

void Mastermind::drawPiece(int piece, int64_t now) {
    SceneObject& e = *element(pieceSlots_[piece]);
    if (phase_ == Phase::Solving) {
        const int m = static_cast<int>((now - phaseTime_) / kSolveStepMs);
        // entry is the piece's place in the solution, so its target is position entry + 1 of the
        // current row.
        const int entry = rules_.matchingEntry(piece);
        const int hole = entry >= 0 ? rules_.findHole(rules_.currentRow(), entry + 1) : -1;
        // Pieces whose entry is below the step count have already arrived and sit centred in their
        // hole.
        if (hole >= 0 && entry < std::min(rules_.rowLength(), m)) {
            drawCentredOn(e, *element(holeSlots_[hole]), false);
            return;
        }
        // The piece of the current step slides in a straight line; for example, from x 100 to 300,
        // 125 ms into a 250 ms step gives 200.
        if (hole >= 0 && m < rules_.rowLength() && entry == m) {
            const SceneObject& seat = *element(holeSlots_[hole]);
            const int toX = seat.x() + seat.width() / 2 - e.width() / 2;
            const int toY = seat.y() + seat.height() / 2 - e.height() / 2;
            const int64_t part = (now - phaseTime_) % kSolveStepMs;
            const int x = e.x() + static_cast<int>((toX - e.x()) * part / kSolveStepMs);
            const int y = e.y() + static_cast<int>((toY - e.y()) * part / kSolveStepMs);
            e.draw(x, y, 255, {.absolute = true});
            return;
        }
        // Pieces not in the solution stay where their layer puts them.
        e.draw(0, 0, 255);
        return;
    }
    const int hole = rules_.pieceLink(piece);
    if (hole >= 0) drawCentredOn(e, *element(holeSlots_[hole]), false);
    else e.draw(0, 0, 255);
}

void Mastermind::drawBoard(int64_t now) {
    // These reverse maps let a single pass in slot order draw every element in layer order.
    std::vector<int> pieceOfSlot(layers_.slots().size(), -1);
    std::vector<int> holeOfSlot(layers_.slots().size(), -1);
    for (std::size_t p = 0; p < pieceSlots_.size(); ++p) pieceOfSlot[pieceSlots_[p]] = static_cast<int>(p);
    for (std::size_t h = 0; h < holeSlots_.size(); ++h) holeOfSlot[holeSlots_[h]] = static_cast<int>(h);

    for (std::size_t slot = 0; slot < layers_.slots().size(); ++slot) {
        SceneObject* e = layers_.slots()[slot].get();
        if (!e) continue;
        if (e->kind == Animation) {
            if (e->animation()) e->animation()->draw(0, 0, 1.0f, 1.0f, 1.0f);
        } else if (e->kind == Piece) {
            // The dragged piece is skipped here and drawn on top afterwards.
            if (pieceOfSlot[slot] != dragged_) drawPiece(pieceOfSlot[slot], now);
        } else if (e->kind == Hole) {
            e->draw(0, 0, 255);
            const int hole = holeOfSlot[slot];
            const int held = rules_.holeLink(hole);
            // Holes of earlier rows draw the piece the rules still link to them, ignoring its
            // flags, because scoring hid it.
            if (rules_.holes()[hole].row < rules_.currentRow() && held >= 0) {
                drawCentredOn(*element(pieceSlots_[held]), *e, true);
            }
        } else {
            e->draw(0, 0, 255);
        }
    }
}

void Mastermind::scoreRow(int64_t now) {
    const MastermindBoard::Score score = rules_.scoreCurrentRow();
    if (!score.allFilled) return;
    // Collected before commitRow, so the hiding below uses the links as they stood when the row
    // was scored.
    std::vector<int> seated;
    for (int piece = 0; piece < rules_.pieceCount(); ++piece) {
        if (rules_.pieceLink(piece) >= 0) seated.push_back(piece);
    }
    const int row = rules_.currentRow();
    const MastermindBoard::Outcome outcome = rules_.commitRow(score);
    phaseTime_ = now;
    // When the board is cleared, every marker is hidden and every piece is shown again, and play
    // continues at once.
    if (outcome == MastermindBoard::Outcome::BoardCleared) {
        for (const Marker& marker : markers_) element(marker.slot)->hide(false);
        for (int slot : pieceSlots_) element(slot)->show(false);
        phase_ = Phase::Play;
        return;
    }
    phase_ = outcome == MastermindBoard::Outcome::Won ? Phase::Won : Phase::Retry;
    // Uses the row saved before the commit, the one just scored.
    showMarkers(row, score);
    for (int piece : seated) element(pieceSlots_[piece])->hide(false);
}

void Mastermind::showMarkers(int row, const MastermindBoard::Score& score) {
    for (const Marker& marker : markers_) {
        // markerFor decides which kind each marker number shows for this score; only matching
        // markers of the row appear.
        if (marker.row == row && marker.kind == MastermindBoard::markerFor(marker.number, score)) {
            element(marker.slot)->show(true);
        }
    }
}

int Mastermind::shownMarkers(int row, const char* kind) const {
    int shown = 0;
    for (const Marker& marker : markers_) {
        const SceneObject& e = *layers_.slots()[marker.slot];
        // An empty kind counts every visible marker of the row; otherwise only those whose params
        // hold that key are counted.
        if (marker.row == row && e.has(ObjectFlag::Visible) && (!*kind || e.params.has(kind))) ++shown;
    }
    return shown;
}

// Effects go first, then the board, then the interface, leaving the instance ready for the next
// start.
void Mastermind::destroy() {
    effects_.clear();
    layers_.clear();
    DestroyMinigameInterface(interface_);
    pieceSlots_.clear();
    holeSlots_.clear();
    markers_.clear();
    dragged_ = -1;
    UnloadMinigameTexts(board_.section);
    EndMinigameSounds(board_.folder, true);
}

} // namespace RUV::Minigame
