#pragma once
#include <string>

namespace RUV {

// What the front end asks of the screen manager. Controls are named "screen/control" ("start/game").
// A control that does not exist reads as false, 0 or empty and ignores every change, so menu data
// without some control still runs; only a text set on a screen not loaded yet is kept for it, so that
// the screen shows it from its first frame. The game's implementation sits over the GUI's ScreenManager;
// tests of the front end's update put a scripted one in its place.
class IMenuScreens {
public:
    // Screen states as the manager reports them.
    enum State : int { Idle = 0, Entering = 1, Shown = 2, Leaving = 3, Left = 4 };

    virtual ~IMenuScreens() = default;

    virtual bool clicked(const std::string& control) = 0;  // pressed and released in the last update
    virtual bool down(const std::string& control) = 0;     // held, or checked for toggles
    virtual void setChecked(const std::string& control, bool checked) = 0;
    virtual bool isHidden(const std::string& control) = 0;
    virtual void hide(const std::string& control) = 0;
    virtual void show(const std::string& control) = 0;
    virtual bool isDisabled(const std::string& control) = 0;
    virtual void enable(const std::string& control) = 0;
    virtual void disable(const std::string& control) = 0;
    virtual void setText(const std::string& control, const std::u16string& text) = 0;
    virtual std::u16string text(const std::string& control) = 0;
    virtual void setSliderValue(const std::string& control, float value) = 0;
    virtual float sliderValue(const std::string& control) = 0;

    // Screens by folder ("data/menu/start").
    virtual void loadScreen(const std::string& folder) = 0;
    virtual void changeScreen(const std::string& folder, bool animate) = 0;
    virtual void reloadAll() = 0;
    virtual int currentState() = 0;

    // The manager's per-update step: the pointer (logical pixels) and whether its primary button is
    // down; it also feeds the on-screen keyboard.
    virtual void update(int x, int y, bool buttonDown) = 0;
    virtual void draw() = 0;
};

} // namespace RUV
