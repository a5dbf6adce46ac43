#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/ScreenSettings.h"
#include "gui/Super_Control.h"
#include "text/TextStyle.h"

class ScreenManager;
class PsdLayerList;

// A set of tab pages: the controls of one page show while the tab button linked to it is down.
struct TabSet {
    struct Page {
        std::string name;
        int first = 0, last = -1;   // control indices
    };
    struct TabButton {
        int control = 0;
        std::string page;           // its `tab_link`
    };
    std::string name;
    std::vector<Page> pages;
    std::vector<TabButton> buttons;
    int currentPage = 0;
};

// The layers of one control as the screen description groups them, before the control is built.
struct ControlGroup {
    ParamList params;     // the control's own group path
    ControlLayers layers;  // settings layers left out; files made full paths
    std::string tabSet;   // the tab set it belongs to, empty outside one
};

// One screen: a layer export folder whose layer and group names describe its controls, text styles,
// fades and sounds.
class Screen {
public:
    enum State : int { Idle = 0, Entering = 1, Shown = 2, Leaving = 3, Left = 4 };
    enum class LoadingKind { None, Static, Dynamic };
    // The fade level that means none.
    static constexpr float kNoFade = -20.0f;

    Screen(ScreenManager& manager, std::string path);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Reads the folder (three passes: loading-screen kind; links, styles and screen settings;
    // controls). A folder without `layers_PK.txt` gives an empty screen and false.
    bool load();
    bool loadFrom(const PsdLayerList& layers);
    // The controls a layer list describes: consecutive layers whose group paths share the leading part.
    std::vector<ControlGroup> controlGroups(const PsdLayerList& layers) const;

    void update(float dt);
    void draw();
    void acquire();
    void release();
    bool acquired() const { return acquired_; }

    // Entering: fade timer from the fade-in time (no fade when `fade` is off), sound in.
    void startEntering(bool fade);
    // Leaving: fade-out and sound out.
    void startLeaving(bool fade);
    // Shown at once, without fade or sound.
    void showNow();

    Super_Control* find(std::string_view controlName);
    Super_Control* control(std::size_t index) { return index < controls_.size() ? controls_[index].get() : nullptr; }
    std::size_t controlCount() const { return controls_.size(); }

    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    const std::string& parentFolder() const { return parent_; }
    int documentWidth() const { return documentWidth_; }
    int documentHeight() const { return documentHeight_; }
    const TextStyleSet& styles() const { return styles_; }
    const std::vector<TabSet>& tabSets() const { return tabSets_; }

    State state() const { return state_; }
    float fadeLevel() const { return fadeLevel_; }
    LoadingKind loadingKind() const { return loadingKind_; }

    ScreenSettings settings;

    // Overlay screens shown above this one (the last is on top).
    std::vector<std::unique_ptr<Screen>> overlays;

private:
    void readScreenKeys(const ParamList& params);
    void buildControls(const PsdLayerList& layers);
    void addControl(const ParamList& params, const ControlLayers& layers, const std::string& tabSet,
                    int screenWidth, int screenHeight);
    void registerTabControl(Super_Control& control, const ParamList& params, const std::string& setName,
                            std::size_t index);
    void updateFade(float dt);
    void updateTabs();
    void updateControls();
    void playSound(const std::string& name);

    ScreenManager& manager_;
    std::string path_, name_, parent_;
    int documentWidth_ = 0, documentHeight_ = 0;
    TextStyleSet styles_;
    std::vector<std::unique_ptr<Super_Control>> controls_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::vector<TabSet> tabSets_;
    LoadingKind loadingKind_ = LoadingKind::None;
    State state_ = Idle;
    float fadeLevel_ = kNoFade;
    float fadeTimer_ = 0;
    bool acquired_ = false;
};
