#include "game/minigame/Kurz.h"

#include <cstdio>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/Loading.h"
#include "game/minigame/MinigameRun.h"
#include "game/minigame/ScreenBoard.h"
#include "game/scene/SceneLayer.h"
#include "game/sound/SoundManager.h"

namespace RUV::Minigame {
namespace {

const char* const kSoundGroup = "MinigameKurz";
const char* const kSounds[] = {"dobry_miecz", "zly_miecz", "dobry_klucz", "zly_klucz"};
const std::string kWideEnding = "_169";
constexpr int kDoors = 7;
constexpr int64_t kBlinkMillis = 200;

void play(const char* sound) { SoundManager::Instance().play(sound, 1.0f, false, false); }

std::string door(int d) { return "MG_R4_door" + std::to_string(d); }

} // namespace

// The main argument forms that choose each art set, with "_169" appended in wide-art mode.
Kurz::Art Kurz::ArtOf(const std::string& argument) {
    for (const char* form : {"Data/MG_R4_door1", "MG_R4_door1", "Data/MG_R4_door1_169", "MG_R4_door1_169"}) {
        if (argument == form) return Art::Doors;
    }
    for (const char* form : {"Data/MG_R1_miecz", "MG_R1_miecz", "Data/MG_R1_miecz_169", "MG_R1_miecz_169"}) {
        if (argument == form) return Art::Sword;
    }
    return Art::None;
}

// Door d holds the right key and 12 - d wrong ones, so door 1 has twelve keys and door 7 six. Each
// set lists its start screen first.
std::vector<Kurz::Row> Kurz::RowsOf(Art art) {
    std::vector<Row> rows;
    if (art == Art::Doors) {
        for (int d = 1; d <= kDoors; ++d) rows.push_back({door(d), "klucz", 13 - d});
    } else if (art == Art::Sword) {
        rows = {{"MG_R1_miecz", "miecz", 4},
                {"MG_R1_moneta", "moneta", 9},
                {"MG_R1_pierscien", "pierscien", 13},
                {"MG_R1_klucz", "klucz", 8}};
    }
    return rows;
}

void Kurz::start(const StartArgs& args) {
    wide_ = args.wide;
    const std::string argument = args.wide ? args.main + kWideEnding : args.main;
    for (const char* sound : kSounds) SoundManager::Instance().registerSound(sound, kSoundGroup);
    section_ = PathBaseName(args.wide ? args.main : argument);
    finished_ = false;
    LoadMinigameTexts(section_);
    if (args.ownLoading) args.ownLoading->progress(0);
    LoadMinigameInterface(interface_, args);
    interface_.setHelp("kurz", 2);
    done_ = reloadPending_ = false;

    art_ = ArtOf(argument);
    rows_ = RowsOf(art_);
    const char* base = art_ == Art::Doors ? "MG_R4_door1" : art_ == Art::Sword ? "MG_R1_miecz" : nullptr;
    artName_ = base ? formOf(base) : std::string();
    // Any other argument names the screen's folder itself, and no pick is recognised on it.
    folder_ = base ? "Data/" + artName_ : argument;
    screens_ = std::make_unique<ScreenManager>();
    screens_->goTo(folder_, false);
    // Loads every screen of the set, so the marks of screens not reached yet can be hidden too.
    const bool ready = boardReady();
    if (art_ == Art::Doors) hideDoorMarks();

    solved_ = false;
    interface_.addHint(100);
    interface_.setHint(100);
    interface_.subHint(100);
    lastBlink_ = Kest3::TimeMillis();
    helpPending_ = true;
    finished_ = !ready;
}

bool Kurz::boardReady() {
    if (rows_.empty()) return BoardReady(*screens_, folder_, PathBaseName(folder_), {}, "KURZ", "the pick");
    // Every screen of the set must exist and hold its right pick; wrong picks may be fewer.
    for (const Row& row : rows_) {
        if (!BoardReady(*screens_, "Data/" + formOf(row.screen), formOf(row.screen), ScreenControls(row), "KURZ",
                        "the pick"))
            return false;
    }
    return true;
}

bool Kurz::clickedEitherForm(const std::string& screen, const std::string& name) {
    return screens_->clicked(screen + "/" + name) || screens_->clicked(screen + kWideEnding + "/" + name);
}

void Kurz::hideDoorMarks() {
    for (int d = 1; d <= kDoors; ++d) screens_->hide(control(door(d), "chosen"));
    screens_->hide(control(door(kDoors), "przekrecone"));
}

void Kurz::frame() {
    AdvanceMinigameSounds();
    if (finished_) return;
    UpdateBoardScreen(*screens_, interface_);
    interface_.frame();
    Screen* shown = screens_->current();
    if (helpPending_ && shown && shown->state() == Screen::Shown) {
        interface_.showHelp();
        helpPending_ = false;
    }
    if (reloadPending_ && interface_.paneState(SceneInterface::Dialog) == InterfacePane::Hidden) reload();
    if (art_ == Art::Doors) readDoors();
    if (art_ == Art::Sword) readSword();
    if (done_ && interface_.paneState(SceneInterface::Dialog) == InterfacePane::Hidden) finished_ = true;
    if (clickedEitherForm("MG_R1_klucz", "klucz1")) done_ = true;
    if (interface_.hintRequested()) {
        // A hint ends the pick once the dialog box is closed.
        play("skip");
        interface_.refundHint();
        done_ = true;
    }
    blink();
}

void Kurz::reload() {
    screens_->goTo("Data/" + artName_, false);
    // The press that closed the dialog box must not carry on into the first screen.
    screens_->update(0.0f, 0.0f, 0);
    for (int d = 1; d <= kDoors; ++d) {
        screens_->hide(door(d) + "/chosen");
        screens_->hide(door(d) + kWideEnding + "/chosen");
    }
    screens_->hide(door(kDoors) + "/przekrecone");
    screens_->hide(door(kDoors) + kWideEnding + "/przekrecone");
    std::printf("UPS!\n");
    reloadPending_ = false;
}

void Kurz::readDoors() {
    // Only the left button (bit 1 of the mask) ends the doors once the key has turned.
    if (solved_ && (Kest3::MouseButtons(0) & 1) != 0) finished_ = true;
    if (clickedEitherForm(door(kDoors), "klucz1")) {
        play("dobry_klucz");
        for (const std::string& form : {door(kDoors), door(kDoors) + kWideEnding}) {
            if (screens_->isHidden(form + "/przekrecone")) screens_->show(form + "/przekrecone");
            screens_->hide(form + "/klucz1");
        }
        screens_->update(0.0f, 0.0f, 0);
        solved_ = true;
    }
    // The right key of any other door sounds once, as loud as every other right pick.
    for (int d = 1; d < kDoors; ++d) {
        if (clickedEitherForm(door(d), "klucz1")) {
            play("dobry_klucz");
            break;
        }
    }
    if (wrongPick()) {
        play("zly_klucz");
        fail();
    }
}

void Kurz::readSword() {
    for (const Row& row : rows_) {
        if (clickedEitherForm(row.screen, row.object + "1")) play("dobry_miecz");
    }
    if (wrongPick()) {
        play("zly_miecz");
        fail();
    }
}

bool Kurz::wrongPick() {
    for (const Row& row : rows_) {
        for (int k = 2; k <= row.count; ++k) {
            if (screens_->clicked(control(row.screen, row.object + std::to_string(k)))) return true;
        }
    }
    return false;
}

void Kurz::fail() {
    interface_.queueLine(MinigameText("help", "jeszcze_raz"), "L1");
    reloadPending_ = true;
}

void Kurz::blink() {
    const int64_t now = Kest3::TimeMillis();
    if (now - lastBlink_ <= kBlinkMillis) return;
    if (art_ == Art::Doors) {
        for (int d = 1; d <= kDoors; ++d) {
            const std::string faded = control(door(d), "faded");
            if (screens_->isHidden(faded)) {
                screens_->show(faded);
            } else {
                screens_->hide(faded);
            }
        }
    }
    lastBlink_ = now;
}

void Kurz::destroy() {
    DestroyMinigameInterface(interface_);
    screens_.reset();
    UnloadMinigameTexts(section_);
    EndMinigameSounds(kSoundGroup, false);
    std::printf("\n\n\n>>>>>>>>>>DESTROY>>>>>>>>>>>\n\n\n");
}

} // namespace RUV::Minigame
