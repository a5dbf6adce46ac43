/*
 * Runs the camera desk on one GUI screen. start registers the sounds, loads the texts and
 * interface, checks that every desk control exists, enables the keypad and disables the desk
 * buttons. Each frame reads the desk buttons, then either shows the desk, once codeIndex_ has
 * reached the code's length, or reads the keypad. A key that counts is marked by disabling its
 * control, and later keys are checked against that state. The desk finishes when no camera records
 * or a hint is asked for.
 */
#include "game/minigame/Monitory.h"

#include <cstdio>

#include "game/Loading.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/ScreenBoard.h"
#include "game/minigame/MonitorCode.h"
#include "game/sound/SoundManager.h"

namespace RUV::Minigame {
namespace {

const char* const kSoundGroup = "MinigameMonitor";
// Registered in kSoundGroup at start and dropped with that group in destroy.
const char* const kSounds[] = {"keypadwrong", "codeok", "keypad2", "recordingswtich", "cameraswitch"};
const char* const kDeskButtons[] = {"stop", "prawo", "lewo", "record"};

void play(const char* sound) { SoundManager::Instance().play(sound, 1.0f, false, false); }

// The controls without which the desk cannot be solved: the keys and the four desk buttons. Missing
// marks only leave pictures out.
} // namespace

std::vector<std::string> Monitory::DeskControls() {
    std::vector<std::string> names;
    for (int n = 1; n <= kKeys; ++n) names.push_back(std::to_string(n));
    for (const char* button : kDeskButtons) names.emplace_back(button);
    return names;
}

void Monitory::start(const StartArgs& args) {
    // The desk has one board; the story line's argument does not choose it.
    board_ = ResolveBoardFolder(std::string("Data/") + kArt, args.wide);
    art_ = std::string(kArt) + (args.wide ? "_169" : "");
    screens_ = std::make_unique<ScreenManager>();
    std::printf("\nMinigra - monitory\n");
    codeIndex_ = 0;
    for (const char* sound : kSounds) SoundManager::Instance().registerSound(sound, kSoundGroup);
    finished_ = false;
    LoadMinigameTexts(board_.section);
    if (args.ownLoading) args.ownLoading->progress(0);
    LoadMinigameInterface(interface_, args);
    screens_->goTo(board_.folder, false);

    camera_ = 1;
    recording_.fill(true);
    codeAccepted_ = codeSoundPlayed_ = false;
    helpPending_ = true;
    // A board missing any desk control ends the desk at once; frame then returns right after
    // advancing the sounds.
    if (!BoardReady(*screens_, board_.folder, art_, DeskControls(), "MONITORY", "the camera desk")) {
        finished_ = true;
        return;
    }
    // Hides the camera feeds, stop marks and code marks, each numbered 1 to 4.
    for (const char* mark : {"frame", "stop", "comb"}) {
        for (int k = 1; k <= kCameras; ++k) screens_->hide(control(mark, k));
    }
    for (const char* button : kDeskButtons) screens_->disable(control(button));
    for (int n = 1; n <= kKeys; ++n) screens_->enable(control("", n));
    // The meter starts empty and fills in one minute.
    interface_.addHint(100);
    interface_.setHint(100);
    interface_.subHint(100);
}

void Monitory::frame() {
    AdvanceMinigameSounds();
    if (finished_) return;
    UpdateBoardScreen(*screens_, interface_);
    Screen* board = screens_->current();
    // The help waits until the board screen has finished showing, and appears only once.
    if (helpPending_ && board && board->state() == Screen::Shown) {
        interface_.showHelp();
        helpPending_ = false;
    }
    interface_.frame();
    // A hint skips the desk.
    if (interface_.hintRequested()) finished_ = true;

    // Key 12 only rewinds codeIndex_. Keys still pressed in stay disabled, so the next first key
    // fails the empty-keypad check in pressKey, and wrongEntry releases them.
    if (screens_->clicked(control("12"))) codeIndex_ = 0;
    readDesk();
    if (codeAccepted_ && !codeSoundPlayed_) {
        play("codeok");
        codeSoundPlayed_ = true;
    }
    // The frame after the last code key sets codeAccepted_; the check above plays codeok one frame
    // later, and codeSoundPlayed_ limits it to once.
    if (codeIndex_ >= static_cast<int>(kMonitorCode.size())) {
        codeAccepted_ = true;
        showDesk();
    } else {
        readKeypad();
    }
}

void Monitory::readDesk() {
    if (screens_->clicked(control("prawo"))) {
        // Steps right with wrap-around: 4 % 4 + 1 gives 1, and 2 gives 3.
        camera_ = camera_ % kCameras + 1;
        play("cameraswitch");
    }
    if (screens_->clicked(control("lewo"))) {
        camera_ = camera_ == 1 ? kCameras : camera_ - 1;
        play("cameraswitch");
    }
    if (screens_->clicked(control("stop"))) {
        recording_[camera_ - 1] = false;
        play("recordingswtich");
    }
    if (screens_->clicked(control("record"))) {
        recording_[camera_ - 1] = true;
        play("recordingswtich");
    }
    bool anyRecording = false;
    // All cameras start recording, so this ends the desk only once each one is stopped; record
    // undoes a stop on the current camera.
    for (bool on : recording_) anyRecording = anyRecording || on;
    if (!anyRecording) finished_ = true;
}

void Monitory::showDesk() {
    for (const char* button : kDeskButtons) {
        // Runs every frame after acceptance, so a control changes only when its state differs from
        // the one wanted.
        if (screens_->isDisabled(control(button))) screens_->enable(control(button));
    }
    for (int n = 1; n <= kKeys; ++n) {
        if (!screens_->isDisabled(control("", n))) screens_->disable(control("", n));
    }
    for (int k = 1; k <= kCameras; ++k) {
        const std::string feed = control("frame", k);
        if (k == camera_ && screens_->isHidden(feed)) screens_->show(feed);
        if (k != camera_ && !screens_->isHidden(feed)) screens_->hide(feed);
        const std::string stopped = control("stop", k);
        if (!recording_[k - 1] && screens_->isHidden(stopped)) screens_->show(stopped);
        if (recording_[k - 1] && !screens_->isHidden(stopped)) screens_->hide(stopped);
    }
}

void Monitory::readKeypad() {
    // Several keys clicked in one frame are handled in key order.
    for (int n = 1; n <= kKeys; ++n) {
        if (!screens_->clicked(control("", n))) continue;
        play("keypad2");
        pressKey(n);
    }
}

void Monitory::pressKey(int key) {
    const int i = codeIndex_;
    // Entry i must be kMonitorCode[i], and a right key still fails if the keypad does not show the
    // sequence so far pressed in.
    bool accepted = i < static_cast<int>(kMonitorCode.size()) && key == kMonitorCode[i];
    if (accepted && i == 0) {
        // The first key of the code only counts on a keypad with nothing pressed in.
        for (int n = 1; n <= kKeys; ++n) accepted = accepted && !screens_->isDisabled(control("", n));
    } else if (accepted) {
        // Each further key counts only while the key before it is still pressed in.
        accepted = screens_->isDisabled(control("", kMonitorCode[i - 1]));
    }
    if (!accepted) {
        wrongEntry();
        codeIndex_ = 0;
        return;
    }
    // A key that counts stays pressed in, and code mark i + 1 shows, so the marks count the
    // accepted keys.
    screens_->disable(control("", key));
    screens_->show(control("comb", i + 1));
    ++codeIndex_;
}

void Monitory::wrongEntry() {
    for (int n = 1; n <= kKeys; ++n) {
        if (screens_->isDisabled(control("", n))) screens_->enable(control("", n));
    }
    // The press in progress must not carry on into the released keypad.
    screens_->update(0.0f, 0.0f, 0);
    interface_.queueLine(MinigameText("help", "jeszcze_raz"), "L4");
    play("keypadwrong");
    for (int k = 1; k <= kCameras; ++k) {
        if (!screens_->isHidden(control("comb", k))) screens_->hide(control("comb", k));
    }
}

void Monitory::destroy() {
    DestroyMinigameInterface(interface_);
    UnloadMinigameTexts(board_.section);
    EndMinigameSounds(kSoundGroup, false);
    screens_.reset();
}

} // namespace RUV::Minigame
