/*
 * Runs the bars-and-mirrors puzzle on a GUI screen board. start chooses the art set from the main
 * argument, loads texts, the interface and the board, and finishes at once when the board lacks a
 * control; the first frame then closes every bar. Each frame reads the four buttons, flips the
 * bars each one names in kFlips, and checks whether all six are open. Bar state lives only in the
 * screen's shown and hidden controls: a bar is open while its "close" control is hidden.
 */
#include "game/minigame/Sztaby.h"

#include <cstdio>
#include <vector>

#include "engine/platform/Input.h"
#include "game/Loading.h"
#include "game/minigame/BoardFolder.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/ScreenBoard.h"
#include "game/sound/SoundManager.h"

namespace RUV::Minigame {
namespace {

const char* const kSoundGroup = "MinigameSztaby";
const char* const kSounds[] = {"MGfinal", "MGLustra", "Lustradone"};
const char* const kBarsArt = "MG_R1_sztaby";
const char* const kMirrorsArt = "MG_R3_lustra";

// The bars each button flips. Buttons 1, 3 and 4 pressed once each open all six from the closed start.
const std::vector<int> kFlips[Sztaby::kButtons] = {{1, 3, 4, 5}, {1, 2, 6}, {3, 5, 6}, {2, 3, 5}};

void play(const char* sound) { SoundManager::Instance().play(sound, 1.0f, false, false); }

} // namespace

// Checks the bars set first, then the mirrors set; any other argument becomes an Own board whose
// art string is the argument itself.
Sztaby::Board Sztaby::BoardOf(const std::string& mainArgument) {
    if (NamesArtSet(mainArgument, kBarsArt)) return {Board::Bars, kBarsArt};
    if (NamesArtSet(mainArgument, kMirrorsArt)) return {Board::Mirrors, kMirrorsArt};
    return {Board::Own, mainArgument};
}

// Sets mirrors_ and helpAtStart_ as well as the paths, so it must run before boardComplete and
// frame use them.
void Sztaby::chooseArtSet(const std::string& mainArgument, bool wide) {
    const Board board = BoardOf(mainArgument);
    mirrors_ = board.set == Board::Mirrors;
    helpAtStart_ = board.set == Board::Bars;
    if (board.set == Board::Own) {
        // Neither art set: played like the bars without the help at start; its controls sit under the
        // folder's last name.
        folder_ = board.art;
        // Only "/" is searched, so "Data/Foo/board" gives the control prefix "board", and an
        // argument without "/" is used whole.
        const std::size_t slash = folder_.find_last_of('/');
        art_ = slash == std::string::npos ? folder_ : folder_.substr(slash + 1);
        return;
    }
    std::printf("%s", board.set == Board::Bars ? "\nMinigra - sztaby\n" : "\nMinigra - lustra\n");
    // For example, a wide bars board gives art_ "MG_R1_sztaby_169" and folder_
    // "Data/MG_R1_sztaby_169".
    art_ = board.art + (wide ? "_169" : "");
    folder_ = "Data/" + art_;
}

void Sztaby::start(const StartArgs& args) {
    screens_ = std::make_unique<ScreenManager>();
    for (const char* sound : kSounds) SoundManager::Instance().registerSound(sound, kSoundGroup);
    chooseArtSet(args.main, args.wide);
    section_ = BoardSection(folder_);
    LoadMinigameTexts(section_);
    if (args.ownLoading) args.ownLoading->progress(0);
    LoadMinigameInterface(interface_, args);
    screens_->goTo(folder_, false);
    std::printf("pdsPath sztaby: %s\n", folder_.c_str());

    solved_ = false;
    // The bars are closed on the first frame, not here; frame does it once and clears the flag.
    setupPending_ = true;
    // The meter starts empty and fills in a minute, so a hint cannot skip the puzzle straight away.
    interface_.addHint(100);
    interface_.setHint(100);
    interface_.subHint(100);
    // A board missing any listed control leaves finished_ set, so the minigame ends on its first
    // check without being played.
    finished_ = !boardComplete();
}

// Buttons "1" to "4" and "door", then the numbered "open" and "close" controls for the six bars;
// the mirrors add numbered "ok" and "wrong" as well.
std::vector<std::string> Sztaby::BoardControls(bool mirrors) {
    std::vector<std::string> controls = {"1", "2", "3", "4", "door"};
    for (const char* name : {"open", "close"}) {
        for (const std::string& numbered : NumberedControls(name, kBars)) controls.push_back(numbered);
    }
    if (mirrors) {
        for (const char* name : {"ok", "wrong"}) {
            for (const std::string& numbered : NumberedControls(name, kBars)) controls.push_back(numbered);
        }
    }
    return controls;
}

bool Sztaby::boardComplete() {
    return BoardReady(*screens_, folder_, art_, BoardControls(mirrors_), "SZTABY", "the bars");
}

// False before start and after destroy, when no screen manager exists.
bool Sztaby::barOpen(int bar) { return screens_ && screens_->isHidden(control("close", bar)); }

void Sztaby::closeAllBars() {
    screens_->hide(control("door"));
    for (int k = 1; k <= kBars; ++k) {
        screens_->hide(control("open", k));
        screens_->hide(control("ok", k));
        screens_->show(control("close", k));
        screens_->show(control("wrong", k));
    }
}

void Sztaby::frame() {
    AdvanceMinigameSounds();
    // Sounds keep advancing after the end, so a closing sound is not cut off.
    if (finished_) return;
    if (setupPending_) {
        setupPending_ = false;
        closeAllBars();
    }
    // Once the puzzle is done the bars stay as they are.
    UpdateBoardScreen(*screens_, interface_, solved_);
    // A hint skips the puzzle.
    if (interface_.hintRequested()) finished_ = true;
    interface_.frame();
    Screen* board = screens_->current();
    if (helpAtStart_ && board && board->state() == Screen::Shown) {
        helpAtStart_ = false;
        interface_.showHelp();
    }
    // After solving, button clicks no longer flip bars.
    if (!solved_) pressButtons();
    checkSolved();
    if (solved_ && Kest3::MouseButtons(0) != 0) finished_ = true;
}

void Sztaby::pressButtons() {
    bool any = false;
    // Every button clicked this frame applies its flips in turn, so a bar named by two of them
    // ends as it began; one sound plays for all.
    for (int b = 1; b <= kButtons; ++b) {
        if (!screens_->clicked(control(std::to_string(b)))) continue;
        // For example, button 2 from the closed start flips bars 1, 2 and 6 open.
        for (int bar : kFlips[b - 1]) flipBar(bar);
        any = true;
    }
    if (any) play(mirrors_ ? "MGLustra" : "MGfinal");
}

void Sztaby::flipBar(int bar) {
    // The current state is read from the "close" control; the swap then shows one control of each
    // pair and hides the other.
    const bool open = barOpen(bar);
    const auto set = [&](const char* name, bool shown) {
        if (shown) {
            screens_->show(control(name, bar));
        } else {
            screens_->hide(control(name, bar));
        }
    };
    set("close", open);
    set("open", !open);
    if (mirrors_) {
        set("wrong", open);
        set("ok", !open);
    }
}

void Sztaby::checkSolved() {
    for (int k = 1; k <= kBars; ++k) {
        // Any bar still closed leaves the puzzle unsolved and the door as it is.
        if (screens_->isHidden(control("open", k))) return;
    }
    if (screens_->isHidden(control("door"))) screens_->show(control("door"));
    // The sound plays only on the frame the puzzle becomes solved; later calls only keep solved_
    // set.
    if (!solved_) play(mirrors_ ? "Lustradone" : "MGfinal");
    solved_ = true;
}

void Sztaby::destroy() {
    DestroyMinigameInterface(interface_);
    UnloadMinigameTexts(section_);
    EndMinigameSounds(kSoundGroup, false);
    // The screen manager goes last, after the interface and sounds are released; barOpen answers
    // false from then on.
    screens_.reset();
}

} // namespace RUV::Minigame
