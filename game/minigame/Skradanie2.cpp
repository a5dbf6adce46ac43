#include "game/minigame/Skradanie2.h"

#include "game/sound/SoundManager.h"
#include "ximage/XImage.h"

namespace RUV::Minigame {
namespace {

const char* const kSoundGroup = "MinigameSkradanie2";
const std::string kWideEnding = "_169";
const char* const kStones = "spadajace_kamienie_10sekund";
// The staged crossing: once she stands at the exit its animations stop and the danger is over.
const char* const kStagedVariant = "mg_r1_skr1_new";

bool awake(const XImage& image) { return image.state.sleep == 0; }

} // namespace

Skradanie2::Skradanie2() : SneakRun(SneakClass::Stones, kSoundGroup, "SKRADANIE2") {}

void Skradanie2::registerOwnSounds() {
    SoundManager::Instance().registerSound(kStones, kSoundGroup);
}

void Skradanie2::endRun() {
    leftRooms_.clear();
    stones_ = Kest3::NoVoice;
    stonesOn_ = false;
}

void Skradanie2::resetDanger() {
    animationsOn_ = true;
    for (const char* name : {"r1", "r2", "r3", "r1_kh"}) {
        if (XImage* image = images_->find(name)) image->restart();
    }
}

bool Skradanie2::stoneRoom() const {
    for (const char* room : {"mg_r4_kam1", "mg_r4_kam2", "mg_r4_kam3"}) {
        if (variant_ == room || variant_ == room + kWideEnding) return true;
    }
    return false;
}

void Skradanie2::watchPanes() {
    // The stones fall only while the player watches the board.
    if (panesOpen()) stopStones();
}

void Skradanie2::stepDanger() {
    const XImage* r1 = images_->find("r1");
    if (r1 && !awake(*r1)) {
        danger_ = false;
        stopStones();
    } else {
        danger_ = true;
        // Once per awake phase: the handle is kept until the phase ends, even after the sound ran out.
        if (stoneRoom() && !panesOpen() && !stonesOn_) startStones();
    }
    if (variant_ == kStagedVariant && !animationsOn_) danger_ = false;
}

void Skradanie2::atExit() {
    if (variant_ != kStagedVariant) return;
    animationsOn_ = false;
    danger_ = false;
}

void Skradanie2::exitClicked() {
    if (danger_) {
        catchHer();
        return;
    }
    stopStones();
    play("skradanie_koniec");
    const bool wide = EndsWith(variant_, kWideEnding);
    const std::string room = wide ? variant_.substr(0, variant_.size() - kWideEnding.size()) : variant_;
    if (room == "mg_r4_kam3") {
        nextRoom("MG_R4_kam2", wide);
    } else if (room == "mg_r4_kam2") {
        nextRoom("MG_R4_kam1", wide);
    } else {
        ending_ = true;
    }
}

void Skradanie2::nextRoom(const char* room, bool wide) {
    hidePath();
    const std::string display = std::string(room) + (wide ? kWideEnding : "");
    const std::string folder = "Data/" + display;
    leftRooms_.push_back(std::move(images_));
    images_ = std::make_unique<XImageSet>();
    // A missing next room ends the crossing with the board's console line instead of leaving the
    // player on a board with nothing to click.
    if (!enterBoard(folder, display, LowerAscii(display))) {
        finished_ = true;
        return;
    }
    loadAnimations(folder, *images_);
    reset();
}

void Skradanie2::startStones() {
    stones_ = SoundManager::Instance().play(kStones, 1.0f, false, false);
    stonesOn_ = true;
}

void Skradanie2::stopStones() {
    if (!stonesOn_) return;
    SoundManager::Instance().stop(stones_, false);
    stones_ = Kest3::NoVoice;
    stonesOn_ = false;
}

} // namespace RUV::Minigame
