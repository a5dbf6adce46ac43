// The options screen: volumes with their test sound, the window shape and full screen.
#include "app/FrontEnd.h"

#include <cstdio>

#include "app/DisplayShape.h"
#include "app/MenuLabels.h"
#include "app/ProfileName.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "game/SaveFile.h"
#include "game/ShellGlobals.h"
#include "game/sound/SoundManager.h"

namespace RUV {
namespace {

// The music slider shows the music volume scaled up: a full slider is a music volume of 0.8.
constexpr float kMusicSliderScale = 0.8f;

} // namespace

void SetSoftwareCursor(bool fullScreen) {
    // In full screen the pointer is captured and the system cursor hidden, so the game draws its own.
    if (fullScreen)
        SoftwareCursor().Load("data/cursor.png");
    else
        SoftwareCursor().Release();
}

void FrontEnd::openOptions() {
    const OptionsRecord& options = Profiles().options;
    screens_.setSliderValue("options/music", options.musicVolume / kMusicSliderScale);
    screens_.setSliderValue("options/sound", options.soundVolume);
    if (const DisplayShape* shape = FindDisplayShape(options.displayMode)) screens_.setChecked(shape->optionControl, true);
    screens_.setChecked("options/fullscreen", options.fullScreen != 0);
}

void FrontEnd::testVolume(float volume) {
    std::printf("sound msc change: %f\n", screens_.sliderValue("options/music") * kMusicSliderScale);
    std::printf("sound vol change: %f\n", screens_.sliderValue("options/sound"));
    // The test sound plays at the slider's value as heard, not scaled again by the stored volume.
    Kest3::SetEffectsVolume(1.0f);
    playEffect(media_.test.get(), volume);
    Kest3::SetEffectsVolume(Profiles().options.soundVolume);
}

void FrontEnd::applyOptions() {
    GameProfiles& p = Profiles();
    OptionsRecord& options = p.options;
    options.musicVolume = screens_.sliderValue("options/music") * kMusicSliderScale;
    options.soundVolume = screens_.sliderValue("options/sound");
    SoundManager::Instance().setSoundMaster(options.soundVolume);
    SoundManager::Instance().setMusicMaster(options.musicVolume);

    options.fullScreen = screens_.down("options/fullscreen") ? 1 : 0;
    for (const DisplayShape& shape : kDisplayShapes) {
        if (screens_.down(shape.optionControl)) {
            options.displayMode = shape.mode;
            break;
        }
    }

    Kest3::StopMusic();
    Kest3::PlayMusic(kMenuMusic, true);

    ApplyDisplayMode(options.displayMode, options.fullScreen != 0);
    Kest3::SetMouseFree(options.fullScreen == 0);
    SetSoftwareCursor(options.fullScreen != 0);

    StoreSaveLocation(p);
    if (WriteSaveFile()) std::printf("ZAPISANO\n");

    screens_.reloadAll();
    screens_.hide("options/ok2");
    screens_.hide("options/back2");
    if (p.current) screens_.setText("start/pro", ProfileNameText(*p.current));
    SetGameButtonLabel(screens_, p.location.stepValue);
    screens_.changeScreen("data/menu/start", false);
    Relabel(screens_);
    screens_.setChecked("options/panorama", options.displayMode != 0);
    screens_.setChecked("options/fullscreen", options.fullScreen != 0);
    s_.refreshStartScreen = true;
}

} // namespace RUV
