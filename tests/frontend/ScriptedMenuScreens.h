#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MenuScreens.h"

namespace fetest {

// The menus as the front end's update sees them, scripted by the test: which controls are clicked or
// down in this update, and what the front end did to them. A control exists once the test or the
// front end names it. Used where driving the real window through every update would be slow.
class ScriptedMenuScreens : public RUV::IMenuScreens {
public:
    struct Control {
        bool clicked = false;
        bool clickNext = false;  // becomes `clicked` at the manager's next update
        bool down = false;
        bool hidden = false;
        bool disabled = false;
        std::u16string text;
        float slider = 0;
    };

    Control& operator[](const std::string& name) { return controls[name]; }

    bool clicked(const std::string& c) override { return find(c).clicked; }
    bool down(const std::string& c) override { return find(c).down; }
    void setChecked(const std::string& c, bool checked) override { controls[c].down = checked; }
    bool isHidden(const std::string& c) override { return find(c).hidden; }
    void hide(const std::string& c) override { controls[c].hidden = true; }
    void show(const std::string& c) override { controls[c].hidden = false; }
    bool isDisabled(const std::string& c) override { return find(c).disabled; }
    void enable(const std::string& c) override { controls[c].disabled = false; }
    void disable(const std::string& c) override { controls[c].disabled = true; }
    void setText(const std::string& c, const std::u16string& text) override { controls[c].text = text; }
    std::u16string text(const std::string& c) override { return find(c).text; }
    void setSliderValue(const std::string& c, float value) override { controls[c].slider = value; }
    float sliderValue(const std::string& c) override { return find(c).slider; }

    void loadScreen(const std::string& folder) override { loaded.push_back(folder); }
    void changeScreen(const std::string& folder, bool) override { screenChanges.push_back(folder); }
    void reloadAll() override { ++reloads; }
    int currentState() override { return state; }
    // A click, as the real manager reports it, is seen from its update on until its next update:
    // by the front end's steps after the manager's update and by the next update's earlier steps.
    void update(int, int, bool) override {
        ++managerUpdates;
        if (onUpdate) onUpdate();
        for (auto& entry : controls) {
            entry.second.clicked = entry.second.clickNext;
            entry.second.clickNext = false;
        }
    }
    void draw() override {}

    std::map<std::string, Control> controls;
    std::vector<std::string> loaded;
    std::vector<std::string> screenChanges;
    int reloads = 0;
    int managerUpdates = 0;
    // Runs in every manager update, as the controls of a real screen do (a focused text box reads
    // the typed characters there).
    std::function<void()> onUpdate;
    int state = Shown;

private:
    const Control& find(const std::string& c) const {
        static const Control none;
        auto it = controls.find(c);
        return it == controls.end() ? none : it->second;
    }
};

} // namespace fetest
