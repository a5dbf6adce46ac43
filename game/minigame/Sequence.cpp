/*
 * Runs the button-order minigame in its bricks, safe and corridor variants. start picks the
 * variant from the main argument, checks the board, hides the open grate, keys and demo
 * highlights, and loads the overlay picture. frame then fades the overlay in, checks for the end,
 * and runs either the demonstration or the player's presses. Both share index_ into order_, the
 * variant's order with -1 appended; reaching that -1 opens the grate. A demonstration starts on
 * request (the corridor at start and after each wrong press) or after an idle spell, and a fresh
 * press stops it.
 */
#include "game/minigame/Sequence.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/Loading.h"
#include "game/minigame/BoardFolder.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/SafeCombination.h"
#include "game/minigame/ScreenBoard.h"
#include "game/sound/SoundManager.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace RUV::Minigame {
namespace {

const char* const kSoundGroup = "MinigameSequence";
// Registered under kSoundGroup in start and ended as a group in destroy.
const char* const kSounds[] = {"MGdemo", "MGwrong", "metalgate", "MGblock", "dropsa", "dropsb", "sejf_but"};
// Overlay alpha change per frame: a full fade in or out takes 255 / 3 = 85 frames.
constexpr int kFadeStep = 3;

// Per variant: the board art, the button count, the order to press, the press sound, the grate
// sound and the speaker of the retry line. The safe's order is taken from kSafeCombination, so it
// cannot drift from the shared combination.
const Sequence::VariantInfo kVariants[] = {
    {Sequence::Variant::Bricks, "MG_R1_cegly", 6, {1, 2, 3, 4, 5, 6}, "MGblock", "metalgate", "L1"},
    {Sequence::Variant::Safe, "MG_R4_sejf", 10, {kSafeCombination.begin(), kSafeCombination.end()}, "sejf_but",
     "MGfinal", "L4"},
    {Sequence::Variant::Corridor, "MG_R4_korytarz", 12, {4, 11, 2, 1, 6, 3, 7, 5, 8, 12, 10, 9}, "MGblock", "MGfinal",
     "L4"},
};
// start indexes this by the variant's kind cast to int, so the entries must follow the order of
// those values.
const char* const kPrints[] = {"\nMinigra - cegly\n", "\nMinigra - sejf\n", "\nMinigra - korytarz\n"};

void play(const char* sound) { SoundManager::Instance().play(sound, 1.0f, false, false); }

int64_t Now() { return static_cast<int64_t>(Kest3::TimeMillis()); }

} // namespace

const Sequence::VariantInfo* Sequence::FindVariant(const std::string& mainArgument) {
    const VariantInfo* found = nullptr;
    // Every entry is tested and the last match wins; nullptr when none matches.
    for (const VariantInfo& v : kVariants)
        if (NamesArtSet(mainArgument, v.art)) found = &v;
    return found;
}

void Sequence::start(const StartArgs& args) {
    variant_ = FindVariant(args.main);
    finished_ = false;
    section_.clear();
    if (!variant_) {
        // Without a variant there is no order to press; the story goes on without the minigame.
        std::printf("[SEQUENCE] %s names no button sequence; skipping it\n", args.main.c_str());
        finished_ = true;
        return;
    }
    screens_ = std::make_unique<ScreenManager>();
    for (const char* sound : kSounds) SoundManager::Instance().registerSound(sound, kSoundGroup);
    // The first drip comes after 0 to 199 frames. The second counter starts at 0, so dropWater
    // plays it on the first corridor frame.
    drops_[0] = static_cast<int>(Now() % 200);
    drops_[1] = 0;
    std::printf("%s", kPrints[static_cast<int>(variant_->kind)]);
    // "MG_R1_cegly" becomes "MG_R1_cegly_169" on a wide display, in the folder
    // "Data/MG_R1_cegly_169".
    art_ = std::string(variant_->art) + (args.wide ? "_169" : "");
    folder_ = "Data/" + art_;
    order_ = variant_->order;
    // Terminator: frame opens the grate when index_ lands on it, and playDemo stops one step short
    // of it.
    order_.push_back(-1);
    demoRequested_ = variant_->kind == Variant::Corridor;

    // Set before the board check, so destroy unloads the texts even when the board turns out
    // incomplete.
    section_ = BoardSection(folder_);
    LoadMinigameTexts(section_);
    if (args.ownLoading) args.ownLoading->progress(0);
    LoadMinigameInterface(interface_, args);
    screens_->goTo(folder_, false);
    // An incomplete board ends the minigame here, before the hide calls below touch absent
    // controls.
    if (!boardComplete()) {
        finished_ = true;
        return;
    }
    screens_->hide(control("krata_opened"));
    screens_->hide(control("keys"));
    for (int k = 1; k <= variant_->buttons; ++k) screens_->hide(control("demo", k));
    takeOverlay();
    index_ = 0;
    demoRunning_ = grateOpened_ = keysTaken_ = false;
    demoShown_ = -1;
    overlayAlpha_ = 0;
    // Both wait in frame until the board screen is fully shown.
    fadeInPending_ = introPending_ = true;
    idleStart_ = Now();
}

std::vector<std::string> Sequence::BoardControls(const VariantInfo& variant) {
    std::vector<std::string> controls = {"krata_closed", "krata_opened"};
    // "" yields the player buttons "1" .. "n" and "demo" yields "demo1" .. "demoN". The bricks
    // need 2 + 6 + 6 = 14 controls and the safe 2 + 10 + 10 + 1 = 23.
    for (const char* name : {"", "demo"}) {
        for (const std::string& numbered : NumberedControls(name, variant.buttons)) controls.push_back(numbered);
    }
    if (variant.kind == Variant::Safe) controls.push_back("keys");
    return controls;
}

bool Sequence::boardComplete() {
    return BoardReady(*screens_, folder_, art_, BoardControls(*variant_), "SEQUENCE", "the button sequence");
}

// The board's canvas layer names the overlay picture; the minigame draws it itself (fading it in and,
// once the grate opens, out again), so the canvas control stays hidden.
void Sequence::takeOverlay() {
    if (Screen* board = screens_->load(folder_)) {
        for (std::size_t i = 0; i < board->controlCount(); ++i) {
            Super_Control* c = board->control(i);
            if (c->type == "canvas") c->hidden = Super_Control::HiddenByCommand;
        }
    }
    PsdLayerList layers;
    layers.read(folder_);
    for (const PsdLayer& layer : layers.layers) {
        ParamList params;
        params.parse(layer.name);
        // Only the first layer whose name carries a canvas parameter is loaded. If loading fails,
        // the overlay is not ready and drawOverlay draws nothing.
        if (!params.has("canvas")) continue;
        const std::string path = folder_ + "/" + layer.file;
        if (!overlay_.Load(path)) std::printf("[SEQUENCE] cannot load the overlay picture %s\n", path.c_str());
        return;
    }
}

void Sequence::frame() {
    AdvanceMinigameSounds();
    if (finished_) return;
    const int64_t now = Now();
    // Buttons set now but not in the previous frame: the press edge of this frame.
    const bool pressedNow = (Kest3::MouseButtons(0) & ~Kest3::MouseButtonsPrev(0)) != 0;
    // The demonstration presses the buttons itself; the player's pointer waits until it ends.
    UpdateBoardScreen(*screens_, interface_, demoRunning_);
    const bool modal = interface_.modalOpen();
    drawOverlay();
    interface_.frame();

    Screen* board = screens_->current();
    const bool opened = board && board->state() == Screen::Shown;
    if (opened && introPending_) introduce();
    if (opened && fadeInPending_) {
        overlayAlpha_ = std::min(255, overlayAlpha_ + kFadeStep);
        fadeInPending_ = overlayAlpha_ < 255;
    }
    if (variant_->kind == Variant::Corridor) dropWater();
    checkEnd(pressedNow);
    // checkEnd may finish the minigame; nothing else runs in this frame after that.
    if (finished_) return;
    if (variant_->kind == Variant::Safe && grateOpened_ && !keysTaken_ && screens_->clicked(control("keys"))) {
        keysTaken_ = true;
        screens_->hide(control("keys"));
    }
    // A requested demonstration waits until no modal pane is open, the fade-in is done and the
    // board is shown.
    if (demoRequested_ && !modal && !fadeInPending_ && opened) {
        demoRequested_ = false;
        demoRunning_ = true;
        index_ = 0;
        demoStepTime_ = now;
    }
    if (!demoRunning_) watchIdle(pressedNow, now);
    if (demoRunning_ && !modal) playDemo(pressedNow, now);
    // Reached only after the last correct press, because the demonstration stops before the
    // terminator. The grate then stays open, and each later frame fades the overlay further out.
    if (order_[index_] == -1) {
        openGrate();
    } else if (!demoRunning_) {
        takePresses();
    }
}

void Sequence::drawOverlay() {
    if (overlayAlpha_ <= 0 || !overlay_.IsReady()) return;
    // Centred on the logical screen, which is 576 high in the wide display shapes.
    const float centreY = screens_->screenHeight() / 2.0f;
    overlay_.Draw(512.0f - overlay_.GetWidth() / 2.0f, centreY - overlay_.GetHeight() / 2.0f, -1.0f, 0, 0, -1, -1,
                  static_cast<uint8_t>(overlayAlpha_));
}

void Sequence::introduce() {
    introPending_ = false;
    if (variant_->kind == Variant::Bricks) {
        interface_.queueLine(MinigameText(section_, "start_mg"), "L1");
    } else {
        interface_.showHelp();
    }
}

// The corridor's water drips at uneven moments, one drop sound after each counter runs out.
void Sequence::dropWater() {
    static const char* const kDrops[] = {"dropsa", "dropsb"};
    for (int d = 0; d < 2; ++d) {
        // Each counter drops by one per frame. Below 1 it plays its sound and restarts at 0 to 499
        // frames, taken from the clock.
        if (--drops_[d] >= 1) continue;
        play(kDrops[d]);
        drops_[d] = static_cast<int>(Now() % 500);
    }
}

void Sequence::checkEnd(bool pressedNow) {
    // A hint skips the minigame.
    if (interface_.hintRequested()) finished_ = true;
    if (variant_->kind == Variant::Safe) {
        // The safe ends once its keys are taken and the dialog pane is hidden. The other variants
        // end on a fresh press after the grate has opened.
        if (keysTaken_ && interface_.paneState(SceneInterface::Dialog) == InterfacePane::Hidden) finished_ = true;
    } else if (!screens_->isHidden(control("krata_opened")) && pressedNow) {
        // A fresh press, not the button still held from the last press of the order.
        finished_ = true;
    }
}

void Sequence::watchIdle(bool pressedNow, int64_t now) {
    // A fresh press, an unfinished fade-in, any pressed-in button or a held pointer restarts the
    // idle clock. The demonstration therefore starts only after kIdleMillis with nothing pressed.
    if (pressedNow || overlayAlpha_ < 255 || pressedInCount() > 0 || screens_->pointer().held()) {
        idleStart_ = now;
        return;
    }
    const int64_t idle = now - idleStart_;
    std::printf("DILEJ: %d\n", static_cast<int>(idle));
    if (idle > kIdleMillis) {
        demoRunning_ = true;
        index_ = 0;
        demoStepTime_ = now;
    }
}

void Sequence::playDemo(bool pressedNow, int64_t now) {
    // Steps exclude the terminator. For the bricks that is 6, so the demonstration shows indices 0
    // to 5.
    const int steps = static_cast<int>(order_.size()) - 1;
    if (pressedNow) {
        stopDemo();
        return;
    }
    // On each new step, the previous highlight is hidden, the current one shown, and the demo
    // sound played once.
    if (demoShown_ != index_) {
        if (index_ > 0) screens_->hide(control("demo", order_[index_ - 1]));
        screens_->show(control("demo", order_[index_]));
        play("MGdemo");
        demoShown_ = index_;
    }
    if (now - demoStepTime_ < kDemoStepMillis) return;
    demoStepTime_ = now;
    // The last highlight stays up for one more step interval before stopDemo clears everything.
    if (index_ + 1 < steps) {
        ++index_;
    } else {
        stopDemo();
    }
}

void Sequence::stopDemo() {
    demoRunning_ = false;
    demoShown_ = -1;
    for (int k = 1; k <= variant_->buttons; ++k) screens_->hide(control("demo", k));
    index_ = 0;
    // Restarting the idle clock keeps the demonstration from starting again at once.
    idleStart_ = Now();
}

void Sequence::openGrate() {
    if (!grateOpened_) {
        grateOpened_ = true;
        screens_->show(control("krata_opened"));
        screens_->hide(control("krata_closed"));
        screens_->show(control("keys"));
        play(variant_->openSound);
    }
    overlayAlpha_ = std::max(0, overlayAlpha_ - kFadeStep);
}

void Sequence::takePresses() {
    const PointerState& pointer = screens_->pointer();
    // Buttons are checked only in frames where the pointer's button state changed.
    if (pointer.now.button == pointer.before.button) return;
    for (int k = 1; k <= variant_->buttons; ++k) {
        if (screens_->pressed(control(std::to_string(k)))) pressButton(k);
    }
}

void Sequence::pressButton(int k) {
    play(variant_->pressSound);
    if (k != order_[index_]) {
        wrongPress();
        return;
    }
    // A correct button counts only while the previous button of the order is still pressed in
    // (disabled); the first needs none pressed in. With the safe's 7, 2, 9, 4, pressing 2 counts
    // only while 7 is disabled.
    const bool inTurn = index_ > 0 ? screens_->isDisabled(control(std::to_string(order_[index_ - 1])))
                                   : pressedInCount() == 0;
    if (!inTurn) {
        wrongPress();
        return;
    }
    // A disabled button stays pressed in and is counted by pressedInCount.
    screens_->disable(control(std::to_string(k)));
    ++index_;
}

void Sequence::wrongPress() {
    // Every button pops back out and the order restarts from its first step.
    for (int k = 1; k <= variant_->buttons; ++k) screens_->enable(control(std::to_string(k)));
    index_ = 0;
    interface_.queueLine(MinigameText("help", "jeszcze_raz"), variant_->speaker);
    if (variant_->kind == Variant::Corridor) demoRequested_ = true;
    play("MGwrong");
}

// Pressed-in buttons are the disabled ones.
int Sequence::pressedInCount() {
    int count = 0;
    for (int k = 1; k <= variant_->buttons; ++k) count += screens_->isDisabled(control(std::to_string(k))) ? 1 : 0;
    return count;
}

void Sequence::destroy() {
    DestroyMinigameInterface(interface_);
    // section_ stays empty when start found no variant, so texts are unloaded only when they were
    // loaded.
    if (!section_.empty()) UnloadMinigameTexts(section_);
    // screens_ exists only when a variant was found, which is also the only case where the sounds
    // were registered.
    if (screens_) EndMinigameSounds(kSoundGroup, false);
    overlay_.Release();
    screens_.reset();
}

} // namespace RUV::Minigame
