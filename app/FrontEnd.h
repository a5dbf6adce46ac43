#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuScreens.h"

namespace Kest3 { class Picture; class Sound; }

namespace RUV {

// The sounds and pictures of the menus, loaded once by the front end's start-up.
struct MenuMedia {
    std::unique_ptr<Kest3::Sound> click;   // Data/Sounds/click.ogg: a menu button went down
    std::unique_ptr<Kest3::Sound> error;   // Data/Sounds/error.ogg: a character refused in a name
    std::unique_ptr<Kest3::Sound> test;    // Data/Sounds/test.ogg: the volume sliders' sample
    std::unique_ptr<Kest3::Picture> creditsFade;  // data/menu/credits_fade.png

    MenuMedia();
    ~MenuMedia();
};

// Loads the software cursor (`data/cursor.png`) in full screen, where the system cursor is hidden;
// releases it otherwise.
void SetSoftwareCursor(bool fullScreen);

inline constexpr const char* kMenuMusic = "Data/Music/menu.ogg";

// The menus' main loop: profiles, options, credits and the launch of the story. The screens come from
// an IMenuScreens; the options, profiles and save location are the process-wide ones of the save file.
// Main thread only.
class FrontEnd {
public:
    // Plays `Data/game.txt` and returns when the story ends or the player leaves it.
    using StoryLauncher = std::function<void(bool wide)>;

    FrontEnd(IMenuScreens& screens, MenuMedia& media, std::vector<std::u16string> creditLines,
             StoryLauncher launchStory);

    // Start-up's menu part: the first screen by profile state (profile list or start screen).
    void openFirstScreens();
    // Start-up's last part: the labels, the credits overlay, the timing. The main loop may follow.
    void prepareLoop();

    // One 60-per-second update: the click sound, the profile screens, the credits overlay, the screen
    // manager's own update, then the buttons it reports (leave, options, volume tests, start the story).
    // The order decides which clicks each reaction sees (see the definition).
    void update();
    // One pass of the main loop: run the updates that are due (however many), draw once, track the
    // screen changes, end the frame and pump. Never returns when the window is closed.
    void runOnce();
    [[noreturn]] void run();

    // Observers for tests.
    struct State {
        int64_t nextTick = 0;
        bool clickLatched = false;
        bool profileListActive = false;
        bool refreshProfileLabels = false;
        bool nameEntryActive = false;
        bool deleteConfirmPending = false;
        bool refreshStartScreen = true;
        int acceptedNameLength = 0;
        bool creditsActive = false;
        bool creditsBackRequested = false;
        bool creditsFading = false;
        int creditsFadePhase = 1;
        int creditsAlpha = 0;
        int creditLine = 0;
        int creditTicks = 280;
        bool screenChangeSeen = false;
    };
    const State& state() const { return s_; }
    // Test seam: what "start/exit" does (the process ends with status 0 by default).
    void setExitHandler(std::function<void(int)> exitHandler) { exit_ = std::move(exitHandler); }

    // Steps the main loop takes around its updates (public for tests that script single passes).
    void drawFrame();
    void trackScreenChange();

private:
    void playClickSound();
    void openProfileList();
    void chooseProfile();
    void writeProfileLabels();
    void deleteProfile();
    void refreshStartScreen();
    void watchProfileSlots();
    void checkNameEntry();
    void createProfile();
    void updateCredits();
    void uncoverCredits();
    void endCredits();
    void resetCredits();
    void openOptions();
    void testVolume(float volume);
    void applyOptions();
    void launchGame();
    void restoreMenus();
    void playEffect(Kest3::Sound* sound, float volume);

    IMenuScreens& screens_;
    MenuMedia& media_;
    std::vector<std::u16string> creditLines_;
    StoryLauncher launchStory_;
    std::function<void(int)> exit_;
    State s_;
};

} // namespace RUV
