/*
 * Runs the balance-scale puzzle on a GUI screen board, with the rules kept in a WagaBalance. start
 * loads the one board, resets the balance and shows the six shelf figures, then loads a cursor
 * picture per figure. Each frame, while the board is shown, a shelf click picks a figure into the
 * hand, a pan click places or takes one back, the bar is enabled once every pan is full, and a bar
 * press weighs or returns the tilt to level. What the player sees comes only from showing and
 * hiding named controls, such as "left4_2" for figure 2 on pan 4 while tilted left.
 */
#include "game/minigame/Waga.h"

#include <cstdio>
#include <vector>

#include "engine/platform/Input.h"
#include "game/Loading.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/ScreenBoard.h"
#include "game/sound/SoundManager.h"

namespace RUV::Minigame {
namespace {

const char* const kSoundGroup = "MinigameWaga";
const char* const kSounds[] = {"waga_finito", "waga_slope",    "waga_button", "waga_butGlow",
                               "waga_figCatch", "waga_figScale", "waga_figAway"};
const char* const kTiltPrefixes[] = {"", "left", "right"};

void play(const char* sound) { SoundManager::Instance().play(sound, 1.0f, false, false); }

std::string pictureName(const char* prefix, int pan, int figure) {
    return prefix + std::to_string(pan) + "_" + std::to_string(figure);
}

} // namespace

void Waga::start(const StartArgs& args) {
    // The scale has one board; the story line's argument does not choose it.
    board_ = ResolveBoardFolder(kArt, args.wide);
    art_ = std::string(kArt) + (args.wide ? "_169" : "");
    screens_ = std::make_unique<ScreenManager>();
    for (const char* sound : kSounds) SoundManager::Instance().registerSound(sound, kSoundGroup);
    LoadMinigameTexts(board_.section);
    if (args.ownLoading) args.ownLoading->progress(0);
    LoadMinigameInterface(interface_, args);
    screens_->goTo(board_.folder, false);

    balance_.reset();
    held_ = 0;
    // Every piece of play state is cleared here, so a second start begins a fresh game.
    finished_ = solved_ = tilted_ = weighed_ = barEnabled_ = false;
    helpAtStart_ = true;
    // When a control is missing, the game ends before any picture or cursor is set up.
    if (!boardComplete()) {
        finished_ = true;
        return;
    }
    clearPictures();
    showPictures(Tilt::Level);
    for (int k = 1; k <= WagaBalance::kFigures; ++k) screens_->show(control(std::to_string(k)));
    screens_->show(control("normal"));
    for (int k = 0; k < WagaBalance::kFigures; ++k) {
        const std::string path = board_.folder + "/" + (args.wide ? kWideCursorFiles[k] : kCursorFiles[k]);
        // A cursor that fails to load is only reported; drawHeldFigure skips a figure whose
        // picture is not ready.
        if (!cursors_[k].Load(path)) std::printf("[WAGA] cannot load the cursor picture %s\n", path.c_str());
    }
}

std::vector<std::string> Waga::BoardControls() {
    // Shelf figures "1" to "6" come first, then the pans "scale1" to "scale6", then "bar".
    std::vector<std::string> controls = NumberedControls("", WagaBalance::kFigures);
    for (const std::string& pan : NumberedControls("scale", WagaBalance::kPans)) controls.push_back(pan);
    controls.push_back("bar");
    return controls;
}

bool Waga::boardComplete() {
    return BoardReady(*screens_, board_.folder, art_, BoardControls(), "WAGA", "the scale");
}

void Waga::clearPictures() {
    // Covers all three tilt prefixes, six pans and six figures, 108 names in all, hiding only
    // those not hidden already.
    for (const char* prefix : kTiltPrefixes) {
        for (int p = 1; p <= WagaBalance::kPans; ++p) {
            for (int k = 1; k <= WagaBalance::kFigures; ++k) {
                const std::string name = control(pictureName(prefix, p, k));
                if (!screens_->isHidden(name)) screens_->hide(name);
            }
        }
    }
}

void Waga::showPictures(Tilt tilt) {
    // The Tilt values index kTiltPrefixes directly, so Level, Left and Right must stay in the same
    // order as "", "left" and "right".
    const char* prefix = kTiltPrefixes[static_cast<int>(tilt)];
    for (int p = 1; p <= WagaBalance::kPans; ++p) {
        const int figure = balance_.pan(p);
        if (figure != 0) screens_->show(control(pictureName(prefix, p, figure)));
        // An empty pan at level has all of its level pictures hidden, which clears the figure just
        // taken from it.
        if (figure == 0 && tilt == Tilt::Level) {
            for (int k = 1; k <= WagaBalance::kFigures; ++k) screens_->hide(control(pictureName("", p, k)));
        }
    }
}

void Waga::frame() {
    AdvanceMinigameSounds();
    if (finished_) return;
    UpdateBoardScreen(*screens_, interface_);
    Screen* board = screens_->current();
    const bool shown = board && board->state() == Screen::Shown;

    // Picking, placing and the bar react only while the board screen is fully shown.
    if (shown) {
        handleShelf();
        handlePans();
        updateBar();
        if (barEnabled_ && screens_->clicked(control("bar"))) pressBar();
    }
    interface_.frame();
    // The figure in the hand stays above the panes and the hint bar.
    drawHeldFigure();
    // Help opens on the first frame the board is fully shown, not during its transition in.
    if (shown && helpAtStart_) {
        helpAtStart_ = false;
        interface_.showHelp();
    }
    // A hint skips the scale.
    if (interface_.hintRequested()) finished_ = true;
}

void Waga::handleShelf() {
    // Only the first clicked shelf figure is handled; a figure already in hand goes back to the
    // shelf before the new one is taken.
    for (int j = 1; j <= WagaBalance::kFigures; ++j) {
        if (!screens_->clicked(control(std::to_string(j)))) continue;
        if (held_ != 0) screens_->show(control(std::to_string(held_)));
        screens_->hide(control(std::to_string(j)));
        held_ = j;
        play("waga_figCatch");
        return;
    }
}

void Waga::handlePans() {
    for (int p = 1; p <= WagaBalance::kPans; ++p) {
        if (!screens_->clicked(control("scale" + std::to_string(p)))) continue;
        if (held_ != 0) {
            // An occupied pan ignores the figure in hand.
            if (!balance_.place(p, held_)) return;
            held_ = 0;
            showPictures(Tilt::Level);
            play("waga_figScale");
            return;
        }
        // With an empty hand, a click on an empty pan does nothing.
        const int figure = balance_.takeFrom(p);
        if (figure == 0) return;
        const std::string shelf = control(std::to_string(figure));
        // The figure returns to the shelf, and the sound plays only when its shelf control was
        // hidden.
        if (screens_->isHidden(shelf)) {
            screens_->show(shelf);
            play("waga_figAway");
        }
        showPictures(Tilt::Level);
        return;
    }
}

void Waga::updateBar() {
    // The bar works only while all six pans hold a figure; leaving that state also forgets any
    // tilt or weighing.
    const bool enabled = balance_.full();
    // The glow sound plays only on the frame the bar becomes enabled.
    if (enabled && !barEnabled_) play("waga_butGlow");
    if (enabled) {
        screens_->enable(control("bar"));
    } else {
        screens_->disable(control("bar"));
        tilted_ = weighed_ = false;
    }
    barEnabled_ = enabled;
}

void Waga::pressBar() {
    // A press while tilted only brings the scale back to level; the next press weighs again.
    if (tilted_) {
        std::printf("Wracamy do poziomu ziom!\n");
        clearPictures();
        for (int p = 1; p <= WagaBalance::kPans; ++p) screens_->show(control("scale" + std::to_string(p)));
        screens_->hide(control("left"));
        screens_->hide(control("right"));
        screens_->show(control("normal"));
        showPictures(Tilt::Level);
        play("waga_button");
        tilted_ = weighed_ = false;
        return;
    }
    // For example, figures 2, 4 and 6 on the left and 1, 3 and 5 on the right weigh 82:58, so the
    // scale tips left.
    const WagaBalance::Weighing w = balance_.weigh();
    weighed_ = true;
    // Equal sides end the minigame at once, leaving the scale drawn level.
    if (w.outcome == WagaBalance::Outcome::Level) {
        std::printf("- ROWNO! - %d:%d\n", w.left, w.right);
        play("waga_finito");
        solved_ = finished_ = true;
        return;
    }
    // A tilt replaces the level view: level pictures, pans and "normal" are hidden, then the
    // side's frame and the tilted pictures are shown.
    clearPictures();
    for (int p = 1; p <= WagaBalance::kPans; ++p) screens_->hide(control("scale" + std::to_string(p)));
    screens_->hide(control("normal"));
    const bool left = w.outcome == WagaBalance::Outcome::LeftHeavier;
    std::printf(left ? "- LEWO CIEZEJ! - %d:%d\n" : "- PRAWO CIEZEJ! - %d:%d\n", w.left, w.right);
    play("waga_slope");
    screens_->show(control(left ? "left" : "right"));
    showPictures(left ? Tilt::Left : Tilt::Right);
    tilted_ = true;
}

void Waga::drawHeldFigure() {
    if (held_ == 0) return;
    // Figures are numbered from 1, cursor pictures from 0.
    Kest3::Picture& cursor = cursors_[held_ - 1];
    if (!cursor.IsReady()) return;
    // Centres the picture on the mouse position.
    cursor.Draw(static_cast<float>(Kest3::MouseX(0) - cursor.GetWidth() / 2),
                static_cast<float>(Kest3::MouseY(0) - cursor.GetHeight() / 2));
}

void Waga::destroy() {
    DestroyMinigameInterface(interface_);
    UnloadMinigameTexts(board_.section);
    EndMinigameSounds(kSoundGroup, false);
    for (Kest3::Picture& cursor : cursors_) cursor.Release();
    screens_.reset();
}

} // namespace RUV::Minigame
