/*
 * Starts the game and then hands control to the menus for good. The credit lines come from the
 * language file, then the save file's profiles and options, which the window setup and resource
 * loading both read, so that order matters. A start-up story runs in its own registry with blank
 * loading screens and is cleared before the menus are built. The front end, its screens, media and
 * the game registry are then function statics wired together, and its loop never returns.
 */
#include "app/FrontEndStartup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/CreditLines.h"
#include "app/DisplayShape.h"
#include "app/FrontEnd.h"
#include "app/GuiMenuScreens.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Exit.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/Loading.h"
#include "game/SaveFile.h"
#include "game/SaveFormat.h"
#include "game/ShellGlobals.h"
#include "game/minigame/RegisterMinigames.h"
#include "game/sound/SoundManager.h"
#include "game/story/StoryRegistry.h"
#include "gui/ScreenManager.h"
#include "text/BitmapFont.h"
#include "text/TextReader.h"

namespace RUV {
namespace {

constexpr const char* kLanguageFile = "data/lang.txt";

std::unique_ptr<Kest3::Sound> loadSample(const std::string& path) {
    auto sound = std::make_unique<Kest3::Sound>();
    sound->LoadSample(path);
    return sound;
}

} // namespace

// Leaves with status 1 only when the file cannot be opened; a file without a "[credits]" block
// still starts the game, with no credit lines.
std::vector<std::u16string> ReadCreditsOrExit() {
    TextReader reader;
    if (!reader.open(kLanguageFile)) {
        std::printf("Cannot open %s: the game cannot start without its texts\n", kLanguageFile);
        Kest3::ExitProcess(1);
    }
    return ReadCreditLines(reader);
}

void LoadProfiles() {
    GameProfiles& p = Profiles();
    // Slots are cleared before reading, so a failed read leaves no profile from earlier.
    for (ProfileSlot& slot : p.slots) slot.reset();
    if (!ReadSaveFile()) p.options = OptionsRecord();
    int index = p.options.currentProfile;
    // A stored index outside 0..kProfileCount-1, such as the -1 left after a deletion, means no
    // profile, so the profile list opens first.
    p.current = index >= 0 && index < kProfileCount ? &p.slots[index] : nullptr;
}

void ApplyWindowOptions() {
    const OptionsRecord& options = Profiles().options;
    Kest3::SetMouseFree(options.fullScreen == 0);
    ApplyDisplayMode(options.displayMode, options.fullScreen != 0);
}

void LoadGameResources() {
    CurrentSoundGroup().clear();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    GlobalFont().load("Data/font.png", "Data/font.data");

    LanguageTable& table = GlobalLanguageTable();
    table.setFileName("Data/lang.txt");
    std::printf("filename:%s", table.fileName().c_str());
    table.readFile();
    // The file is read once, these four sections are taken from it, and its text is released.
    for (const char* section : {"menu", "help", "chapters", "runtext"}) table.loadSection(section);
    table.releaseFile();

    BlankPicture().Load("Data/blank.png");
    SoundManager& sounds = SoundManager::Instance();
    sounds.reset();
    // After the reset the masters are full; the stored volumes from the options replace them
    // below.
    sounds.setMusicMaster(1.0f);
    sounds.setSoundMaster(1.0f);
    DefaultTextColour() = 0xFF200D0Du;
    SetSoftwareCursor(Profiles().options.fullScreen != 0);

    const OptionsRecord& options = Profiles().options;
    sounds.setSoundMaster(options.soundVolume);
    sounds.setMusicMaster(options.musicVolume);
}

void LoadMenuSounds(MenuMedia& media) {
    media.test = loadSample("Data/Sounds/test.ogg");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Kest3::PlayMusic(kMenuMusic, true);
    media.click = loadSample("Data/Sounds/click.ogg");
    media.error = loadSample("Data/Sounds/error.ogg");
}

void RunFrontEnd() {
    std::vector<std::u16string> credits = ReadCreditsOrExit();
    LoadProfiles();
    ApplyWindowOptions();
    LoadGameResources();
    const OptionsRecord& options = Profiles().options;

    {
        StoryRegistry startup;
        startup.registerGroups(&Minigame::RegisterMinigames);
        startup.run("Data/startup.txt", IsWideDisplayMode(options.displayMode), Loading::BlankScreen(),
                    Loading::BlankScreen());
        startup.clear();
    }

    // Everything below lives as long as the process: the loop never returns.
    static MenuMedia media;
    LoadMenuSounds(media);
    static ScreenManager manager;
    static GuiMenuScreens screens(manager);
    static StoryRegistry game;
    static SaveFormat saveRecord;
    // The lambda names the static registry directly, so it needs no capture and stays valid for
    // the whole loop.
    static FrontEnd frontEnd(screens, media, std::move(credits), [](bool wide) {
        game.run("Data/game.txt", wide, Loading::SlowDotsScreen(wide), Loading::SlowDotsScreen(wide));
    });
    frontEnd.openFirstScreens();

    // The start-up story ran with the colour set above; the game's stories use this one.
    DefaultTextColour() = 0xFF000000u;
    game.registerGroups(&Minigame::RegisterMinigames);
    game.attachSaveRecord(&saveRecord);
    // The screens were read before the display mode could choose their art.
    screens.reloadAll();
    screens.hide("options/ok2");
    screens.hide("options/back2");

    frontEnd.prepareLoop();
    frontEnd.run();
}

} // namespace RUV
