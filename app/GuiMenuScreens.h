#pragma once
#include "app/MenuScreens.h"

class ScreenManager;

namespace RUV {

// The menus over the GUI's screen manager (one for the whole process).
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
    ScreenManager& manager_;
};

} // namespace RUV
