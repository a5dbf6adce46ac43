// Starting the story from the menus and coming back to them.
#include "app/FrontEnd.h"

#include <algorithm>
#include <cstdio>

#include "app/DisplayShape.h"
#include "app/MenuLabels.h"
#include "app/ProfileName.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/SaveFile.h"
#include "game/sound/SoundManager.h"

namespace RUV {

void FrontEnd::launchGame() {
    GameProfiles& p = Profiles();
    // "start/game" is disabled without a profile, but menu data could still offer it; a story with
    // nowhere to save its position is not started.
    if (!p.current) return;
    const OptionsRecord& options = p.options;
    const bool wide = IsWideDisplayMode(options.displayMode);

    Kest3::StopMusic();
    SoundManager::Instance().setSoundMaster(options.soundVolume);
    SoundManager::Instance().setMusicMaster(options.musicVolume);

    if (launchStory_) launchStory_(wide);

    // The next story starts from the default loading picture, not the last scene's.
    {
        Kest3::Picture picture;
        picture.Load(wide ? "data/loading_169.png" : "data/loading.png");
        if (picture.IsReady()) Loading::SlowDotsScreen(wide).takeSnapshot(&picture);
    }

    // Keys typed during the story are not for the menus, and its time is not caught up.
    while (Kest3::PopChar() != 0) {
    }
    s_.nextTick = Kest3::TimeTicks60();

    std::printf("PO WYJSCIU SAVE LOCATION: %d\n", p.location.stepValue);
    // The story stores the step after the last one completed; the menus resume at the step itself,
    // so the step the player left is played again. A story left before its first step stays at 0.
    p.location.stepValue = std::max(0, p.location.stepValue - 1);
    StoreSaveLocation(p);
    WriteSaveFile();

    SoundManager::Instance().stopMusic(false);
    restoreMenus();
}

void FrontEnd::restoreMenus() {
    GameProfiles& p = Profiles();
    screens_.reloadAll();
    screens_.hide("options/ok2");
    screens_.hide("options/back2");
    if (p.current) screens_.setText("start/pro", ProfileNameText(*p.current));
    Relabel(screens_);
    SetGameButtonLabel(screens_, p.location.stepValue);
    Kest3::PlayMusic(kMenuMusic, true);
    s_.refreshStartScreen = true;
}

} // namespace RUV
