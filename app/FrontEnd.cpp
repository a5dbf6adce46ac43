#include "app/FrontEnd.h"

#include <cstdio>

#include "app/MenuLabels.h"
#include "app/ProfileName.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Exit.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/SaveFile.h"
#include "text/TextReader.h"

namespace RUV {

MenuMedia::MenuMedia() = default;
MenuMedia::~MenuMedia() = default;

namespace {

const char* const kSlotButtons[kProfileCount] = {"select_profile/p1", "select_profile/p2", "select_profile/p3"};

bool primaryButtonDown() { return (Kest3::MouseButtons(0) & 1) != 0; }

void showIfHidden(IMenuScreens& screens, const std::string& control) {
    if (screens.isHidden(control)) screens.show(control);
}
void hideIfShown(IMenuScreens& screens, const std::string& control) {
    if (!screens.isHidden(control)) screens.hide(control);
}
void enableIfDisabled(IMenuScreens& screens, const std::string& control) {
    if (screens.isDisabled(control)) screens.enable(control);
}
void disableIfEnabled(IMenuScreens& screens, const std::string& control) {
    if (!screens.isDisabled(control)) screens.disable(control);
}

} // namespace

FrontEnd::FrontEnd(IMenuScreens& screens, MenuMedia& media, std::vector<std::u16string> creditLines,
                   StoryLauncher launchStory)
    : screens_(screens),
      media_(media),
      creditLines_(std::move(creditLines)),
      launchStory_(std::move(launchStory)),
      exit_([](int code) { Kest3::ExitProcess(code); }) {}

void FrontEnd::playEffect(Kest3::Sound* sound, float volume) {
    if (sound) sound->PlayEffect(volume, false, 1.0f, 0);
}

void FrontEnd::update() {
    // The click sound first, so it answers a button going down before anything that button starts.
    playClickSound();
    // The profile screens, answering the clicks the manager reported in the previous update (it runs
    // further down). A delete request gets its profile's name on the confirmation screen and a chosen
    // profile its start screen within this update, because their steps come after; labels and the start
    // screen flagged after their step (a deletion, a refusal, a new profile) are redone on the next one.
    if (screens_.clicked("start/change") || screens_.clicked("new_profile/back")) openProfileList();
    if (screens_.clicked("select_profile/ok")) chooseProfile();
    if (screens_.clicked("select_profile/delete")) {
        s_.profileListActive = false;
        s_.deleteConfirmPending = true;
    }
    if (s_.refreshProfileLabels) writeProfileLabels();
    if (s_.deleteConfirmPending) {
        if (ProfileSlot* current = Profiles().current)
            screens_.setText("delete_profile/profi", ProfileNameText(*current));
        s_.deleteConfirmPending = false;
    }
    if (screens_.clicked("delete_profile/yes")) deleteProfile();
    if (screens_.clicked("delete_profile/no")) {
        s_.refreshProfileLabels = true;
        s_.profileListActive = true;
    }
    // The start screen, the slot buttons and the typed name follow the profile settled above.
    if (s_.refreshStartScreen) refreshStartScreen();
    if (s_.profileListActive) watchProfileSlots();
    if (s_.nameEntryActive) checkNameEntry();
    if (screens_.clicked("new_profile/ok")) createProfile();
    // The credits overlay advances before the requests below change it, so opening the credits or
    // leaving them takes effect from the next update.
    updateCredits();
    if (screens_.clicked("start/credits")) {
        s_.creditTicks = 0;
        s_.creditLine = 0;
        s_.creditsActive = true;
        s_.creditsBackRequested = false;
        s_.creditsAlpha = 0;
        s_.creditsFadePhase = 1;
    }
    if (screens_.clicked("credits/back")) {
        s_.creditsFading = true;
        s_.creditsFadePhase = 1;
        s_.creditsBackRequested = true;
    }
    // The manager's own update: the pointer and its button move the controls and follow links. The
    // clicks below are the ones it has just reported, so leaving, the options and starting the game
    // answer in the same update as the release.
    screens_.update(Kest3::MouseX(0), Kest3::MouseY(0), primaryButtonDown());
    if (screens_.clicked("start/exit")) exit_(0);
    if (screens_.clicked("start/options")) openOptions();
    if (screens_.clicked("options/music")) {
        std::printf("music vol change\n");
        testVolume(screens_.sliderValue("options/music") * 0.8f);
    }
    if (screens_.clicked("options/sound")) testVolume(screens_.sliderValue("options/sound"));
    if (screens_.clicked("options/ok") || screens_.clicked("options/ok2")) applyOptions();
    // Last: the whole story runs inside this call, and the menus it restores on return must not be
    // touched by anything else of this update.
    if (screens_.clicked("start/game")) launchGame();
}

void FrontEnd::playClickSound() {
    bool anyDown = false;
    for (const char* button : kClickSoundButtons) anyDown = anyDown || screens_.down(button);
    if (!anyDown) {
        s_.clickLatched = false;
    } else if (!s_.clickLatched) {
        playEffect(media_.click.get(), Profiles().options.soundVolume);
        s_.clickLatched = true;
    }
}

void FrontEnd::openProfileList() {
    s_.refreshProfileLabels = true;
    s_.profileListActive = true;
    s_.nameEntryActive = false;
    RelabelScreen(screens_, "select_profile/");
    screens_.setText("new_profile/qwerty", u"");
    s_.acceptedNameLength = 0;
}

void FrontEnd::chooseProfile() {
    GameProfiles& p = Profiles();
    s_.profileListActive = false;
    s_.refreshStartScreen = true;
    int index = p.options.currentProfile;
    if (!p.current && index >= 0 && index < kProfileCount) p.current = &p.slots[index];
    if (p.current) p.location = {p.current->stepValue, p.current->playTime};
    WriteSaveFile();
}

void FrontEnd::writeProfileLabels() {
    for (int slot = 0; slot < kProfileCount; ++slot) {
        const ProfileSlot& profile = Profiles().slots[slot];
        screens_.setText(kSlotButtons[slot], profile.empty ? MenuText("emptyslot") : ProfileNameText(profile));
        screens_.setChecked(kSlotButtons[slot], false);
    }
    s_.refreshProfileLabels = false;
}

void FrontEnd::deleteProfile() {
    GameProfiles& p = Profiles();
    // Reached only through the confirmation screen, but a link in the menu data could lead there
    // with no profile chosen; then there is nothing to delete.
    if (!p.current) return;
    // The slot's save location stays in the file until the slot is used again.
    p.current->setName("");
    p.current->empty = 1;
    for (const char* button : kSlotButtons) screens_.setChecked(button, false);
    p.current = nullptr;
    p.options.currentProfile = -1;
    s_.refreshProfileLabels = true;
    s_.profileListActive = true;
    WriteSaveFile();
}

void FrontEnd::refreshStartScreen() {
    GameProfiles& p = Profiles();
    if (p.current) {
        screens_.setText("start/pro", ProfileNameText(*p.current));
        p.location = {p.current->stepValue, p.current->playTime};
        SetGameButtonLabel(screens_, p.location.stepValue);
        hideIfShown(screens_, "start/continue");
        showIfHidden(screens_, "start/game");
        enableIfDisabled(screens_, "start/game");
    } else {
        screens_.setText("start/pro", u"-Choose profile-");
        hideIfShown(screens_, "start/continue");
        disableIfEnabled(screens_, "start/game");
    }
    s_.refreshStartScreen = false;
}

void FrontEnd::watchProfileSlots() {
    GameProfiles& p = Profiles();
    for (int slot = 0; slot < kProfileCount; ++slot) {
        if (!screens_.down(kSlotButtons[slot])) continue;
        p.current = &p.slots[slot];
        p.options.currentProfile = slot;
        if (p.current->empty) {
            // The slot stays checked while its name is typed: enter the name screen only once.
            if (!s_.nameEntryActive) {
                RelabelScreen(screens_, "new_profile/");
                screens_.changeScreen("data/menu/new_profile", false);
                s_.nameEntryActive = true;
            }
        } else {
            enableIfDisabled(screens_, "select_profile/ok");
            enableIfDisabled(screens_, "select_profile/delete");
            p.location = {p.current->stepValue, p.current->playTime};
        }
        return;
    }
    disableIfEnabled(screens_, "select_profile/ok");
    disableIfEnabled(screens_, "select_profile/delete");
    p.location = {};
}

void FrontEnd::checkNameEntry() {
    std::string typed = narrowLowBytes(screens_.text("new_profile/qwerty"));
    typed = typed.substr(0, typed.find('\0'));
    if (static_cast<int>(typed.size()) > s_.acceptedNameLength) {
        NameEntryResult checked = CheckTypedName(typed);
        if (checked.rejected) {
            screens_.setText("new_profile/qwerty", std::u16string(checked.name.begin(), checked.name.end()));
            playEffect(media_.error.get(), 1.0f);
        }
        s_.acceptedNameLength = static_cast<int>(checked.name.size());
    } else {
        s_.acceptedNameLength = static_cast<int>(typed.size());
    }
    if (s_.acceptedNameLength != 0)
        showIfHidden(screens_, "new_profile/ok");
    else
        hideIfShown(screens_, "new_profile/ok");
}

void FrontEnd::createProfile() {
    GameProfiles& p = Profiles();
    if (!p.current) return;
    // Checked once more as a whole: text set into the box by other means never went through the
    // per-update check.
    NameEntryResult checked = CheckTypedName(narrowLowBytes(screens_.text("new_profile/qwerty")));
    p.current->setName(checked.name);
    p.current->empty = 0;
    p.current->stepValue = 0;
    p.current->playTime = 0;
    p.location = {};
    screens_.setText("new_profile/qwerty", u"");
    s_.acceptedNameLength = 0;
    s_.refreshStartScreen = true;
    s_.profileListActive = false;
    s_.nameEntryActive = false;
    WriteSaveFile();
}

} // namespace RUV
