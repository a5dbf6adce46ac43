#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gui/IScreenKeyboard.h"
#include "gui/LinkCommands.h"
#include "gui/PointerState.h"
#include "gui/ResourceCache.h"
#include "gui/Screen.h"
#include "text/TextStyle.h"

// The screens of the menus and panels, the current one and the switches between them. The game
// addresses a control by "screen/control" (screen name = last folder component of its path); every
// such operation does nothing, or reads false, 0 or empty, when the control is not found.
//
// Per frame: update(x, y, button) with the polled pointer, then draw() between the render facade's
// begin and end of frame.
class ScreenManager : public LinkCommandTarget {
public:
    ScreenManager();
    ~ScreenManager() override;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // ---- control operations --------------------------------------------------------------------
    bool isHidden(std::string_view name);
    // Hides (state 2); the control is updated once more with the button up and its links run.
    void hide(const std::string& name) override;
    void unhide(const std::string& name) override;
    void show(const std::string& name) { unhide(name); }
    void enable(const std::string& name) override;
    void disable(const std::string& name) override;
    bool isDisabled(std::string_view name);
    bool clicked(const std::string& name) override;
    bool pressed(const std::string& name) override;
    void setPressed(const std::string& name, bool pressed) override;
    void setValue(const std::string& name, float value) override;
    float getValue(std::string_view name);
    void setStep(const std::string& name, float step) override;
    void setText(const std::string& name, const std::string& text) override;  // narrow: bytes widened
    void setText(std::string_view name, std::u16string_view text);
    std::u16string getText(std::string_view name);
    void changeLink(const std::string& name, const std::string& link) override;
    // The control behind a two-part name (overlay, current, waiting for removal, static loading screen).
    Super_Control* findControl(std::string_view name);

    // ---- screens -------------------------------------------------------------------------------
    // Loads the screen at `path` (trailing "/" ignored) unless a screen of that path is loaded. An
    // unreadable folder gives an empty screen and one console line naming it.
    Screen* load(const std::string& path);
    // Requests a switch to the screen at `path` (loaded first when needed). Nothing when it is the
    // current one. Immediate: no fades, at the next update. Otherwise the current screen fades out
    // first. With no current screen yet, the screen simply becomes current and enters at the next update.
    void goTo(const std::string& path, bool immediate);
    // Runs link commands from that position of the command text.
    void runCommands(int position);
    // Appends a block of link commands to the command text and attaches it to a control's link slot
    // (Super_Control::LinkSlot); false when the control is not found.
    bool attachCommands(std::string_view control, int slot, std::string_view commands);
    const std::string& commandText() const { return commands_; }
    // Runs the links of a control after its update: the general one, and those for hovered, pressed
    // and clicked while the control reports that state.
    void runControlLinks(Super_Control& control);
    // The control's update followed by its links; nothing when the control is already being updated.
    void updateControl(Super_Control& control);

    // Overlays: a screen shown above the current one, updated instead of it while shown. Closing
    // moves the top overlay to the removal list, where it is freed after a few more updates.
    Screen* openOverlay(const std::string& path);
    void closeOverlay();

    void update(float x, float y, int button);
    void draw();
    int currentState() const;
    std::string currentName() const;
    Screen* current();
    Screen* screen(std::string_view name);
    // Releases and destroys every screen, then loads the current one again and after it the others.
    void reloadAll();
    void loadStaticLoadingScreen(const std::string& path);
    void loadDynamicLoadingScreen(const std::string& path);
    Screen* staticLoadingScreen() { return staticLoading_.get(); }
    Screen* dynamicLoadingScreen() { return dynamicLoading_.get(); }

    // ---- on-screen keyboard (off unless switched on) -------------------------------------------------
    void setKeyboardEnabled(bool enabled) { keyboardEnabled_ = enabled; }
    bool keyboardEnabled() const { return keyboardEnabled_; }
    IScreenKeyboard* keyboard() { return keyboardEnabled_ ? keyboard_.get() : nullptr; }
    // The front end's feed of the pointer to the keyboard.
    void feedKeyboard(float x, float y, int button);

    // ---- for controls and screens ------------------------------------------------------------------
    // The pointer samples as controls see them this update.
    const PointerState& pointer() const { return controlPointer_; }
    PointerState& controlPointer() { return controlPointer_; }
    ResourceCache& cache() { return cache_; }
    const TextStyleSet& globalStyles() const { return globalStyles_; }
    // Logical screen size used for snapping (the render facade's, 1024 x 768 without one).
    int screenWidth() const;
    int screenHeight() const;
    // Fades on by default; off, screens switch and draw without fading.
    void setFadeEnabled(bool on) { fadeEnabled_ = on; }
    bool fadeEnabled() const { return fadeEnabled_; }
    // The options file's defaults, applied to every screen loaded after it.
    const ScreenSettings& defaults() const { return defaults_; }
    // Reads an options file once per manager (global styles and defaults).
    void readOptionsFile(const std::string& path);
    const std::set<std::string, std::less<>>& links() const { return links_; }
    void addLink(std::string link) { links_.insert(std::move(link)); }

private:
    struct Removal {
        std::unique_ptr<Screen> screen;
        int countdown = 0;
    };
    Screen* findLoaded(std::string_view path);
    std::unique_ptr<Screen> loadScreen(const std::string& path);
    void enterFirstScreen();
    void switchScreens();
    void showLoadingScreenUntil(Screen& loading, Screen::State until);
    void drawLoadingFrame(Screen& loading, float fade);
    void blockHeldButton();
    void ensureKeyboard();
    void updateRemovals();
    void updateControlOnce(Super_Control& control);

    std::vector<std::unique_ptr<Screen>> screens_;
    int current_ = -1;
    int previous_ = -1;
    int target_ = -1;
    bool immediate_ = false;
    bool entered_ = false;
    bool fadeEnabled_ = true;
    int postSwitchFrames_ = 2;
    bool buttonBlocked_ = false;
    int64_t lastMillis_ = -1;

    std::vector<Removal> removals_;
    std::unique_ptr<Screen> staticLoading_;
    std::unique_ptr<Screen> dynamicLoading_;

    MouseSample now_, before_;
    PointerState controlPointer_;
    ResourceCache cache_;
    TextStyleSet globalStyles_;
    ScreenSettings defaults_;
    bool optionsLoaded_ = false;
    bool loadingSpecialScreen_ = false;
    bool keyboardEnabled_ = false;
    std::unique_ptr<IScreenKeyboard> keyboard_;
    std::set<std::string, std::less<>> links_;
    std::string commands_;
    std::vector<const Super_Control*> updating_;
};
