/*
 * Wraps the process's one ScreenManager for the front end, passing each control query or change
 * straight through under its "screen/control" name. Texts are the exception: setText also records
 * each text in texts_. Every call that can bring a screen in from its folder (loadScreen,
 * changeScreen, reloadAll, update) ends with labelNewScreens, which writes the recorded texts into
 * any screen object not labelled yet. labelled_ keeps the object last labelled under each screen
 * name, so a screen is relabelled only when the manager returns a different object.
 */
#include "app/GuiMenuScreens.h"

#include "gui/ScreenManager.h"

namespace RUV {

bool GuiMenuScreens::clicked(const std::string& control) { return manager_.clicked(control); }
bool GuiMenuScreens::down(const std::string& control) { return manager_.pressed(control); }
void GuiMenuScreens::setChecked(const std::string& control, bool checked) { manager_.setPressed(control, checked); }
bool GuiMenuScreens::isHidden(const std::string& control) { return manager_.isHidden(control); }
void GuiMenuScreens::hide(const std::string& control) { manager_.hide(control); }
void GuiMenuScreens::show(const std::string& control) { manager_.unhide(control); }
bool GuiMenuScreens::isDisabled(const std::string& control) { return manager_.isDisabled(control); }
void GuiMenuScreens::enable(const std::string& control) { manager_.enable(control); }
void GuiMenuScreens::disable(const std::string& control) { manager_.disable(control); }
void GuiMenuScreens::setText(const std::string& control, const std::u16string& text) {
    // Recorded before the write, so the text is kept even when its screen is not loaded yet.
    texts_[control] = text;
    manager_.setText(std::string_view(control), std::u16string_view(text));
}
std::u16string GuiMenuScreens::text(const std::string& control) { return manager_.getText(control); }
void GuiMenuScreens::setSliderValue(const std::string& control, float value) { manager_.setValue(control, value); }
float GuiMenuScreens::sliderValue(const std::string& control) { return manager_.getValue(control); }

void GuiMenuScreens::loadScreen(const std::string& folder) {
    manager_.load(folder);
    labelNewScreens();
}
void GuiMenuScreens::changeScreen(const std::string& folder, bool animate) {
    // The manager's second argument is the inverse of animate.
    manager_.goTo(folder, !animate);
    labelNewScreens();
}
void GuiMenuScreens::reloadAll() {
    // Cleared before the reload destroys the screens: a new screen built at a freed address would
    // otherwise match its old pointer and miss its labels.
    labelled_.clear();
    manager_.reloadAll();
    labelNewScreens();
}
int GuiMenuScreens::currentState() { return manager_.currentState(); }

void GuiMenuScreens::update(int x, int y, bool buttonDown) {
    manager_.update(static_cast<float>(x), static_cast<float>(y), buttonDown ? 1 : 0);
    // A link followed in this update has loaded its target, which shows after the switch.
    labelNewScreens();
}

void GuiMenuScreens::labelNewScreens() {
    for (const auto& [control, text] : texts_) {
        const std::string screenName = control.substr(0, control.find('/'));
        const Screen* loaded = manager_.screen(screenName);
        if (!loaded) continue;
        // A screen seen for the first time is recorded; one already recorded with the same object
        // is skipped; a different object replaces the record and is relabelled.
        auto [seen, fresh] = labelled_.try_emplace(screenName, loaded);
        if (!fresh && seen->second == loaded) continue;
        seen->second = loaded;
        // The map is sorted, so all "start/..." keys follow "start/" together. A screen's texts
        // are all written on its first entry, and its later entries find the pointer recorded and
        // skip. A name without "/" takes the whole name as its screen and matches nothing here.
        for (auto it = texts_.lower_bound(screenName + "/"); it != texts_.end() && it->first.starts_with(screenName + "/");
             ++it)
            manager_.setText(std::string_view(it->first), std::u16string_view(it->second));
    }
}
void GuiMenuScreens::draw() { manager_.draw(); }

} // namespace RUV
