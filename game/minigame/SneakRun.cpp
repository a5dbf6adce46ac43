/*
 * Runs one sneaking crossing for both classes. start finds the variant row from the art name in
 * the main argument, loads the "xi" animations and opens the board. frame steps the crossing every
 * ten 60 Hz ticks, turns spot clicks into an advance or a capture, and redraws the path. The
 * danger and exit clicks are left to the subclass hooks. A capture resets the path and reloads the
 * board once the dialog is hidden. destroy releases the interface, texts, sounds and board.
 */
#include "game/minigame/SneakRun.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Clock.h"
#include "game/Loading.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/ScreenBoard.h"
#include "game/scene/SceneLayer.h"
#include "game/sound/SoundManager.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"
#include "ximage/XImage.h"

namespace RUV::Minigame {
namespace {

const std::string kWideEnding = "_169";
const char* const kSharedSounds[] = {"skradanie",       "skradanie_koniec",  "skradanie_again", "skradanie_kard",
                                     "skradanie_policja", "skradanie_lamus", "skradanie_kamien"};
constexpr int64_t kTicksPerStep = 10;  // a step every sixth of a second

} // namespace

SneakRun::SneakRun(SneakClass owner, const char* soundGroup, const char* tag)
    : owner_(owner), soundGroup_(soundGroup), tag_(tag) {}

SneakRun::~SneakRun() = default;

void SneakRun::start(const StartArgs& args) {
    finished_ = false;
    screens_ = std::make_unique<ScreenManager>();
    images_ = std::make_unique<XImageSet>();
    registerOwnSounds();
    for (const char* sound : kSharedSounds) SoundManager::Instance().registerSound(sound, soundGroup_);

    display_ = ArtComponent(args.main);
    variant_ = LowerAscii(display_);
    // The row is looked up before the wide ending is added. FindSneakVariant matches either form,
    // so "mg_r4_kam3" and "mg_r4_kam3_169" give the same row.
    variantRow_ = FindSneakVariant(owner_, variant_);
    const std::string folder = args.wide ? args.main + kWideEnding : args.main;
    if (args.wide) {
        display_ += kWideEnding;
        // Only the stones' rooms tell their wide art apart by the variant name.
        if (owner_ == SneakClass::Stones) variant_ += kWideEnding;
    }

    lastFrameMs_ = Kest3::TimeMillis();
    if (variantRow_) loadAnimations(folder, *images_);
    // Both ticks start out equal, so the first step comes ten ticks after start.
    tick_ = lastStepTick_ = Kest3::TimeTicks60();

    section_ = PathBaseName(args.main);
    LoadMinigameTexts(section_);
    if (args.ownLoading) args.ownLoading->progress(0);
    LoadMinigameInterface(interface_, args);
    screens_->goTo(folder, false);

    // Without a known variant there is no path to walk: the crossing is skipped rather than played
    // on an undefined length.
    if (!variantRow_) {
        std::printf("[%s] %s: no crossing is known by the name %s; skipping the crossing\n", tag_, args.main.c_str(),
                    variant_.c_str());
        finished_ = true;
        return;
    }
    if (!boardReady(folder)) {
        finished_ = true;
        return;
    }
    introPending_ = true;
    reset();
}

bool SneakRun::boardReady(const std::string& folder) {
    // Whether the board has the controls of BoardControls is left to BoardReady; a false result
    // makes start or enterBoard give up on that board.
    return BoardReady(*screens_, folder, display_, BoardControls(pathLength()), tag_, "the crossing");
}

std::vector<std::string> SneakRun::PathControls(int pathLength) {
    // The list holds Zelka0, then the NumberedControls names for pathLength - 2, then Kard_OK,
    // Kard_BAD and end. readSpots clicks Zelka1 to Zelka(n-2).
    std::vector<std::string> names = NumberedControls("Zelka", pathLength - 2);
    names.insert(names.begin(), "Zelka0");
    names.insert(names.end(), {"Kard_OK", "Kard_BAD", "end"});
    return names;
}

std::vector<std::string> SneakRun::BoardControls(int pathLength) {
    std::vector<std::string> controls = PathControls(pathLength);
    controls.push_back("Kard0");
    return controls;
}

void SneakRun::loadAnimations(const std::string& folder, XImageSet& set) {
    PsdLayerList layers;
    layers.read(folder);
    const int count = static_cast<int>(layers.layers.size());
    // i is moved here only past skipped layers; for a loaded layer, loadNext is handed i, and
    // moving it on rests with that call.
    for (int i = 0; i < count;) {
        const PsdLayer& layer = layers.layers[std::size_t(i)];
        if (layer.visible != 0 && SceneLayerParams(layer).has("xi")) {
            set.loadNext(folder, layers, i, nullptr);
        } else {
            ++i;
        }
    }
}

void SneakRun::hidePath() {
    for (const std::string& name : pathControls()) {
        if (!screens_->isHidden(control(name))) screens_->hide(control(name));
    }
}

void SneakRun::reset() {
    // The subclass part runs first. The rest enables every path control again, since readSpots
    // disables each spot it takes, and leaves only Zelka0 and Kard0 shown.
    resetDanger();
    reloadPending_ = false;
    ending_ = false;
    for (const std::string& name : pathControls()) screens_->enable(control(name));
    hidePath();
    screens_->show(control("Zelka0"));
    screens_->show(control("Kard0"));
    // The meter is emptied whatever it held.
    interface_.addHint(100);
    interface_.setHint(100);
    interface_.subHint(100);
    position_ = 1;
    stepCount_ = 0;
    advancePending_ = false;
    danger_ = false;
}

void SneakRun::frame() {
    AdvanceMinigameSounds();
    if (finished_) return;
    UpdateBoardScreen(*screens_, interface_);
    const int64_t now = Kest3::TimeMillis();
    const int64_t elapsed = now - lastFrameMs_;
    // lastFrameMs_ moves on every frame, so time spent under a pane is dropped rather than caught
    // up when the pane closes.
    lastFrameMs_ = now;
    // While a pane is open the clock of the crossing stands still: the danger and her walk wait for it.
    if (!panesOpen()) {
        if (animationsOn()) images_->updateAll(elapsed);
        tick_ = Kest3::TimeTicks60();
    }
    watchPanes();
    if (animationsOn()) images_->drawAll(0, 0, 1, 1);
    interface_.frame();

    showPosition();
    if (reloadPending_ && interface_.paneState(SceneInterface::Dialog) == InterfacePane::Hidden) {
        screens_->goTo(reloadTarget(), false);
        reloadPending_ = false;
    }
    // At most one step runs per frame. step sets lastStepTick_ to the current tick, so a late
    // frame adds no extra steps: with the last step at tick 10, a frame at tick 25 steps once and
    // the next step is due at 35.
    if (tick_ >= lastStepTick_ + kTicksPerStep) step();
    readSpots();
    if (screens_->clicked(control("end"))) exitClicked();
    if (caught_) takeCapture();

    if (ending_ && interface_.paneState(SceneInterface::Dialog) == InterfacePane::Hidden) finished_ = true;
    const Screen* shown = screens_->current();
    if (introPending_ && shown && shown->state() == Screen::Shown) {
        if (variantRow_->introLine) {
            interface_.queueLine(MinigameText(section_, "start_mg"), "L1");
        } else {
            interface_.showHelp();
        }
        introPending_ = false;
    }
    // Using a hint ends the crossing: the danger is silenced, the hint refunded, and the run
    // finishes once the dialog is hidden.
    if (interface_.hintRequested()) {
        silenceDanger();
        interface_.refundHint();
        ending_ = true;
    }
}

void SneakRun::showPosition() {
    // For a path of 4, position 1 shows Zelka0 and Zelka1, position 2 shows Zelka1 and Zelka2, and
    // position 3 shows Zelka2 alone, each with the danger mark. Position 4 shows Zelka2 and end
    // and calls atExit.
    const int n = pathLength();
    std::vector<std::string> shown;
    if (position_ <= n - 2) {
        shown = {"Zelka" + std::to_string(position_ - 1), "Zelka" + std::to_string(position_)};
    } else {
        shown = {"Zelka" + std::to_string(n - 2)};
    }
    if (position_ >= n) {
        shown.push_back("end");
        atExit();
    } else {
        shown.push_back(danger_ ? "Kard_BAD" : "Kard_OK");
    }
    // Only what changes is hidden: hiding a shown button lets it see the button go up, which would
    // read as a click while the player still holds it.
    for (const std::string& name : pathControls()) {
        const bool wanted = std::find(shown.begin(), shown.end(), name) != shown.end();
        if (wanted) {
            screens_->show(control(name));
        } else if (!screens_->isHidden(control(name))) {
            screens_->hide(control(name));
        }
    }
}

void SneakRun::step() {
    std::printf("del inside loop\n");
    ++stepCount_;
    // A pending advance is applied at the next step, so her moves fall on the step grid.
    if (advancePending_) {
        ++position_;
        advancePending_ = false;
    }
    // A taken spot resets stepCount_, so she walks on alone only after walkSteps quiet steps: 16
    // steps of ten ticks is about 2.7 seconds.
    if (stepCount_ >= variantRow_->walkSteps) {
        // From the last spot she walks on to the exit by herself.
        if (position_ == pathLength() - 1) advancePending_ = true;
        stepCount_ = 0;
    }
    stepDanger();
    lastStepTick_ = tick_;
}

void SneakRun::readSpots() {
    for (int k = 1; k <= pathLength() - 2; ++k) {
        const std::string spot = control("Zelka" + std::to_string(k));
        if (!screens_->clicked(spot)) continue;
        play("skradanie");
        // Disabled so the same spot cannot move her again; reset enables it.
        screens_->disable(spot);
        if (danger_) {
            catchHer();
        } else {
            advancePending_ = true;
            stepCount_ = 0;
        }
    }
}

void SneakRun::takeCapture() {
    caught_ = false;
    silenceDanger();
    interface_.queueLine(MinigameText("help", "jeszcze_raz"), variantRow_->caughtSpeaker);
    play(variantRow_->caughtSound);
    hidePath();
    reset();
    // Set after reset, which clears it; the board is reloaded once the caught line's dialog is
    // hidden.
    reloadPending_ = true;
}

std::string SneakRun::reloadTarget() const {
    // Example: a board read as "Data/mg_r1_skr1" matches "data/mg_r1_skr1" without regard to case,
    // so the path already shown is returned.
    const std::string target = "data/" + display_;
    // The board was read through whatever spelling the story used ("Data/..."). The file system finds
    // the same folder under either case, so the switch must find the same screen too rather than load
    // the board a second time.
    const Screen* shown = screens_->current();
    if (shown && LowerAscii(shown->path()) == LowerAscii(target)) return shown->path();
    return target;
}

bool SneakRun::enterBoard(const std::string& folder, const std::string& display, const std::string& variant) {
    // The screen is switched and the names are replaced first. The call returns false when the new
    // name has no row or the board is not ready.
    screens_->goTo(folder, false);
    display_ = display;
    variant_ = variant;
    variantRow_ = FindSneakVariant(owner_, variant_);
    return variantRow_ && boardReady(folder);
}

void SneakRun::play(const char* sound) const { SoundManager::Instance().play(sound, 1.0f, false, false); }

void SneakRun::destroy() {
    // The current set is cleared before endRun. The screens and the set itself are released only
    // after the texts and sounds are ended.
    DestroyMinigameInterface(interface_);
    if (images_) images_->clear();
    endRun();
    UnloadMinigameTexts(section_);
    EndMinigameSounds(soundGroup_, false);
    screens_.reset();
    images_.reset();
}

} // namespace RUV::Minigame
