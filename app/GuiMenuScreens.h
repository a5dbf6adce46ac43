#pragma once
#include <map>
#include <string>

#include "app/MenuScreens.h"

class Screen;
class ScreenManager;

namespace RUV {

// The menus over the GUI's screen manager (one for the whole process).
//
// The front end writes its texts when it decides them, but a screen is read from its folder only when
// something first needs it (a link, a change of screen, a reload), and a fresh screen shows the texts
// of its description. So every text set here is kept, and put into its control again whenever that
// control's screen is loaded afresh, before the screen's first frame.
class GuiMenuScreens : public IMenuScreens {
public:
    explicit GuiMenuScreens(ScreenManager& manager) : manager_(manager) {}

    bool clicked(const std::string& control) override;
    bool down(const std::string& control) override;
    void setChecked(const std::string& control, bool checked) override;
    bool isHidden(const std::string& control) override;
    void hide(const std::string& control) override;
    void show(const std::string& control) override;
    bool isDisabled(const std::string& control) override;
    void enable(const std::string& control) override;
    void disable(const std::string& control) override;
    void setText(const std::string& control, const std::u16string& text) override;
    std::u16string text(const std::string& control) override;
    void setSliderValue(const std::string& control, float value) override;
    float sliderValue(const std::string& control) override;

    void loadScreen(const std::string& folder) override;
    void changeScreen(const std::string& folder, bool animate) override;
    void reloadAll() override;
    int currentState() override;

    void update(int x, int y, bool buttonDown) override;
    void draw() override;

private:
    // Writes the kept texts into every screen loaded since the last look.
    void labelNewScreens();

    ScreenManager& manager_;
    std::map<std::string, std::u16string> texts_;  // by "screen/control": the last text set
    // The screen object each screen name had when its texts were last written: a new object is a
    // fresh load. Screens are destroyed only by reloadAll, which forgets these first.
    std::map<std::string, const Screen*> labelled_;
};

} // namespace RUV
