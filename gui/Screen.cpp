/*
 * Builds a screen from a folder's layer list. One pass finds the loading-screen kind; a second
 * registers links and reads style and screen layers; then runs of consecutive layers sharing a
 * leading group become controls, each created from a registry prototype. Tab sets pair tab-button
 * controls with runs of page controls, and updateTabs switches which page is visible. Each update
 * advances the fade, hides the pointer's buttons while the screen is not Idle or Shown, and lets
 * controls take a press from the topmost down. acquire and release pair with the manager's
 * resource cache and are guarded by acquired_, so repeated calls do nothing.
 */
#include "gui/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/FileSystem.h"
#include "engine/render/Render.h"
#include "gui/ControlRegistry.h"
#include "gui/GroupPath.h"
#include "gui/ScreenManager.h"
#include "gui/TextKeys.h"
#include "text/BitmapFont.h"
#include "ximage/PsdLayerList.h"

namespace {

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

ParamList parseGroups(const std::vector<std::string>& groups, std::size_t from, std::string_view layerName) {
    ParamList params;
    for (std::size_t i = from; i < groups.size(); ++i) params.parse(groups[i]);
    // The group texts are parsed in path order from `from` on, and the layer name is parsed last.
    params.parse(layerName);
    return params;
}

ParamList parseText(std::string_view text) {
    ParamList params;
    params.parse(text);
    return params;
}

// Layers that describe the screen rather than draw on it.
bool isSettingsLayer(const ParamList& own) {
    // Only the first key decides, so "style" as a later key does not make a settings layer.
    return own.size() > 0 && (own.key(0) == "screen" || own.key(0) == "style" || own.key(0) == "global");
}

// How the layers of one control are grouped: the leading part of the group path and where the
// control's own groups start.
struct Leading {
    std::string part;
    std::size_t ownFrom = 0;   // index of the control's own group in the path
    std::string tabSet;        // name of its tab set, empty outside one
};

Leading leadingPart(const std::vector<std::string>& groups) {
    Leading lead;
    if (groups.empty()) return lead;
    lead.part = groups[0];
    ParamList outer = parseText(groups[0]);
    // A group marked "tabs" joins the next group into the leading part, so each page or button
    // inside a tab set becomes its own control; ownFrom 1 leaves the tab-set group out of the
    // control's parameters.
    if (outer.has("tabs") && groups.size() > 1) {
        lead.part += "/" + groups[1];
        lead.ownFrom = 1;
        lead.tabSet = outer.get("name");
    }
    return lead;
}

} // namespace

Screen::Screen(ScreenManager& manager, std::string path)
    : manager_(manager), path_(withoutTrailingSlash(std::move(path))), styles_(&manager.globalStyles()) {
    // "menus/main" gives the name "main" and the parent "menus/", which is the base for the
    // options and loading-screen files.
    const std::size_t slash = path_.find_last_of('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    parent_ = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
}

Screen::~Screen() { release(); }

bool Screen::load() {
    if (!Kest3::FileExists(path_ + "/layers_PK.txt")) {
        std::printf("Screen folder not found: %s\n", path_.c_str());
        return false;
    }
    PsdLayerList layers;
    layers.read(path_);
    return loadFrom(layers);
}

bool Screen::loadFrom(const PsdLayerList& layers) {
    documentWidth_ = layers.header[0];
    documentHeight_ = layers.header[1];
    settings = manager_.defaults();
    // A separate first pass is needed because readScreenKeys chooses the static or dynamic loading
    // screen from loadingKind_, which any layer may set.
    for (const PsdLayer& layer : layers.layers) {
        ParamList params = parseGroups(splitGroupPath(layer.groupPath), 0, layer.name);
        const std::string kind = params.get("loading_screen");
        if (kind == "static") loadingKind_ = LoadingKind::Static;
        if (kind == "dynamic") loadingKind_ = LoadingKind::Dynamic;
    }
    for (const PsdLayer& layer : layers.layers) {
        ParamList params = parseGroups(splitGroupPath(layer.groupPath), 0, layer.name);
        for (std::size_t i = 0; i < params.size(); ++i)
            if (params.key(i) == "link" && !params.valuesAt(i).empty()) manager_.addLink(params.valuesAt(i)[0]);
        if (params.size() == 0) continue;
        if (params.key(0) == "style") styles_.add(readTextStyle(params, path_));
        if (params.key(0) == "screen") readScreenKeys(params);
    }
    buildControls(layers);
    return true;
}

void Screen::readScreenKeys(const ParamList& params) {
    if (params.has("options_file")) {
        // Re-reads the defaults after the options file, so screen keys read from earlier layers
        // are overwritten before this layer's keys are applied.
        manager_.readOptionsFile(parent_ + params.get("options_file"));
        settings = manager_.defaults();
    }
    settings.read(params);
    if (params.has("loading_screen_file")) {
        const std::string description = parent_ + params.get("loading_screen_file");
        if (loadingKind_ == LoadingKind::Dynamic) manager_.loadDynamicLoadingScreen(description);
        else manager_.loadStaticLoadingScreen(description);
    }
}

std::vector<ControlGroup> Screen::controlGroups(const PsdLayerList& layers) const {
    std::vector<ControlGroup> out;
    std::size_t i = 0;
    while (i < layers.layers.size()) {
        const std::vector<std::string> firstGroups = splitGroupPath(layers.layers[i].groupPath);
        const Leading lead = leadingPart(firstGroups);
        // Consecutive layers with the same leading part form one control.
        std::size_t end = i;
        std::vector<std::vector<std::string>> groupsOf;
        while (end < layers.layers.size()) {
            std::vector<std::string> groups = splitGroupPath(layers.layers[end].groupPath);
            // Grouping is only over consecutive layers, so a leading part that appears again later
            // forms a separate control.
            if (leadingPart(groups).part != lead.part) break;
            groupsOf.push_back(std::move(groups));
            ++end;
        }

        ControlGroup group;
        for (std::size_t k = i; k < end; ++k) {
            const PsdLayer& layer = layers.layers[k];
            ParamList own = parseText(layer.name);
            // Style, screen and global layers are not drawn; a run made only of them yields no
            // control.
            if (isSettingsLayer(own)) continue;
            ControlLayer entry;
            entry.layer = layer;
            entry.layer.file = path_ + "/" + layer.file;
            entry.params = parseGroups(groupsOf[k - i], lead.ownFrom, layer.name);
            entry.own = std::move(own);
            group.layers.push_back(std::move(entry));
        }
        i = end;
        if (group.layers.empty()) continue;

        // The control's group parameters come from the first layer's path only.
        for (std::size_t g = lead.ownFrom; g < groupsOf.front().size(); ++g) group.params.parse(groupsOf.front()[g]);
        group.tabSet = lead.tabSet;
        out.push_back(std::move(group));
    }
    return out;
}

void Screen::buildControls(const PsdLayerList& layers) {
    const int screenWidth = manager_.screenWidth();
    const int screenHeight = manager_.screenHeight();
    for (const ControlGroup& group : controlGroups(layers))
        addControl(group.params, group.layers, group.tabSet, screenWidth, screenHeight);
}

void Screen::addControl(const ParamList& params, const ControlLayers& layers, const std::string& tabSet,
                        int screenWidth, int screenHeight) {
    auto control = std::make_unique<Super_Control>();
    const std::string kind = ControlRegistry::kindOf(params);
    const Super_Control::Sub_Controll* prototype = ControlRegistry::prototype(kind);
    // An unknown kind falls back to the plain layer prototype and leaves type unset.
    if (prototype) control->type = kind;
    else prototype = &ControlRegistry::layerPrototype();
    control->prototype = prototype;
    control->object = prototype->newInstance();

    control->name = params.get("name");
    const std::string page = params.get("tab");
    // Inside a tab set, page controls are named "set/page/name" and tab buttons "set/name".
    if (!tabSet.empty()) control->name = tabSet + "/" + (params.has("tab") ? page + "/" : "") + control->name;
    // When several values are present, the last one in the order left, center, right wins; the
    // same holds for top, middle, bottom below.
    for (const std::string& snap : {std::string("left"), std::string("center"), std::string("right")})
        if (params.has("snap", snap))
            control->snapX = snap == "right" ? Super_Control::SnapRight
                           : snap == "center" ? Super_Control::SnapCenter : Super_Control::SnapLeft;
    for (const std::string& snap : {std::string("top"), std::string("middle"), std::string("bottom")})
        if (params.has("snap", snap))
            control->snapY = snap == "bottom" ? Super_Control::SnapBottom
                           : snap == "middle" ? Super_Control::SnapMiddle : Super_Control::SnapTop;
    if (params.has("hide")) control->hidden = Super_Control::HiddenByDescription;
    control->documentWidth = documentWidth_;
    control->documentHeight = documentHeight_;
    control->screenWidth = screenWidth;
    control->screenHeight = screenHeight;

    // The index the control will have once it is pushed at the end, so tab sets and byName_ refer
    // to it correctly.
    const std::size_t index = controls_.size();
    if (!tabSet.empty()) registerTabControl(*control, params, tabSet, index);
    if (!control->name.empty()) {
        // With duplicate names, the first control keeps the name and later ones are unreachable
        // through find.
        if (byName_.count(control->name))
            std::printf("Screen %s: duplicate control name %s, the first one answers to it\n", path_.c_str(),
                        control->name.c_str());
        else
            byName_.emplace(control->name, index);
    }
    // attach comes before load, and both come before the control is stored.
    control->object->attach(*control, *this, manager_);
    control->object->load(layers, params);
    controls_.push_back(std::move(control));
}

void Screen::registerTabControl(Super_Control& control, const ParamList& params, const std::string& setName,
                                std::size_t index) {
    auto set = std::find_if(tabSets_.begin(), tabSets_.end(), [&](const TabSet& s) { return s.name == setName; });
    if (set == tabSets_.end()) {
        tabSets_.push_back(TabSet{setName, {}, {}, 0});
        set = tabSets_.end() - 1;
    }
    const int at = static_cast<int>(index);
    if (params.has("tab")) {
        const std::string page = params.get("tab");
        // Pages start hidden; the tab buttons that are down choose the one shown.
        if (control.hidden == Super_Control::Shown) control.hidden = Super_Control::HiddenByDescription;
        // Consecutive controls of one page extend a single run; a page interrupted by other
        // controls gets a second run under the same name.
        if (!set->pages.empty() && set->pages.back().name == page && set->pages.back().last == at - 1)
            set->pages.back().last = at;
        else
            set->pages.push_back(TabSet::Page{page, at, at});
    } else {
        set->buttons.push_back(TabSet::TabButton{at, params.get("tab_link")});
    }
}

void Screen::update(float dt) {
    updateFade(dt);
    PointerState& pointer = manager_.controlPointer();
    // Buttons are cleared for controls while the screen enters, leaves or has left, and the real
    // sample is restored afterwards for the manager.
    const PointerState real = pointer;
    if (state_ != Idle && state_ != Shown) {
        pointer.now.button = 0;
        pointer.before.button = 0;
    }
    updateTabs();
    updateControls();
    pointer = real;
}

void Screen::updateControls() {
    PointerState& pointer = manager_.controlPointer();
    // From the topmost (last drawn) down, so the control on top sees the press first.
    for (std::size_t i = controls_.size(); i-- > 0;) {
        Super_Control& control = *controls_[i];
        if (control.hidden != Super_Control::Shown || control.disabled) continue;
        const bool wasPressed = control.object->isPressed();
        manager_.updateControl(control);
        // Any change in a control's pressed state, on press or on release, clears the buttons for
        // all the controls below it.
        if (control.object->isPressed() != wasPressed) {
            // The press is taken: the controls below do not see it.
            pointer.now.button = 0;
            pointer.before.button = 0;
        }
    }
}

void Screen::updateTabs() {
    for (TabSet& set : tabSets_) {
        for (const TabSet::TabButton& button : set.buttons) {
            Super_Control* tab = control(std::size_t(button.control));
            if (!tab || !tab->object->isPressed()) continue;
            // Only controls in the `from` state change, so controls hidden for another reason stay
            // hidden.
            auto setPage = [&](const TabSet::Page& page, int from, int to) {
                for (int c = page.first; c <= page.last; ++c)
                    if (controls_[std::size_t(c)]->hidden == from) controls_[std::size_t(c)]->hidden = to;
            };
            // The current page is hidden before the button's page is shown; when several tab
            // buttons are pressed, the last one processed wins.
            if (set.currentPage >= 0 && std::size_t(set.currentPage) < set.pages.size())
                setPage(set.pages[std::size_t(set.currentPage)], Super_Control::Shown,
                        Super_Control::HiddenByDescription);
            for (std::size_t p = 0; p < set.pages.size(); ++p) {
                if (set.pages[p].name != button.page) continue;
                setPage(set.pages[p], Super_Control::HiddenByDescription, Super_Control::Shown);
                set.currentPage = int(p);
                break;
            }
        }
    }
}

void Screen::updateFade(float dt) {
    if (state_ == Entering) {
        fadeTimer_ -= dt;
        if (fadeTimer_ <= 0 || settings.fadeInTime <= 0) {
            state_ = Shown;
            fadeLevel_ = 0;
        } else {
            // The level falls from fadeInColour to 0 with the remaining time: colour 1, time 0.5 s
            // and 0.25 s left give 0.5.
            fadeLevel_ = settings.fadeInColour * std::min(1.0f, fadeTimer_ / settings.fadeInTime);
        }
    } else if (state_ == Leaving) {
        fadeTimer_ -= dt;
        if (fadeTimer_ <= 0 || settings.fadeOutTime <= 0) {
            state_ = Left;
            fadeLevel_ = settings.fadeOutColour;
        } else {
            // Rises toward fadeOutColour as the time runs out, and holds it once the screen has
            // Left.
            fadeLevel_ = settings.fadeOutColour * std::min(1.0f, 1.0f - fadeTimer_ / settings.fadeOutTime);
        }
    }
}

void Screen::draw() {
    // Controls are drawn only while acquired; the fade is drawn regardless, when enabled and set.
    if (acquired_)
        for (const auto& control : controls_)
            if (control->hidden == Super_Control::Shown) control->object->draw();
    if (manager_.fadeEnabled() && fadeLevel_ != kNoFade)
        if (Kest3::IRender* render = Kest3::GetRender()) render->SetFade(fadeLevel_);
}

void Screen::startEntering(bool fade) {
    state_ = Entering;
    // Without a fade the timer is 0, so the next update goes straight to Shown.
    fadeTimer_ = fade ? settings.fadeInTime : 0;
    fadeLevel_ = fade ? settings.fadeInColour : 0;
    manager_.cache().playSound(settings.soundIn);
}

void Screen::startLeaving(bool fade) {
    state_ = Leaving;
    fadeTimer_ = fade ? settings.fadeOutTime : 0;
    fadeLevel_ = 0;
    manager_.cache().playSound(settings.soundOut);
}

void Screen::showNow() {
    state_ = Shown;
    fadeTimer_ = 0;
    fadeLevel_ = 0;
}

void Screen::acquire() {
    if (acquired_) return;
    acquired_ = true;
    ResourceCache& cache = manager_.cache();
    for (std::size_t i = 0; i < styles_.size(); ++i) {
        TextStyle& style = styles_.at(i);
        // The font may be null when its files are missing or do not load.
        style.font = cache.acquireFont(style.fontPath, style.dataPath);
    }
    for (auto& control : controls_) control->object->acquire();
    cache.acquireSound(settings.soundIn);
    cache.acquireSound(settings.soundOut);
    for (auto& overlay : overlays) overlay->acquire();
}

void Screen::release() {
    if (!acquired_) return;
    acquired_ = false;
    ResourceCache& cache = manager_.cache();
    // Releases in the reverse order of acquire.
    for (auto& overlay : overlays) overlay->release();
    for (auto& control : controls_) control->object->release();
    for (std::size_t i = 0; i < styles_.size(); ++i) {
        TextStyle& style = styles_.at(i);
        // Releases only fonts that were obtained, so a failed load never lowers another screen's
        // count.
        if (style.font) cache.releaseFont(style.fontPath, style.dataPath);
        style.font.reset();
    }
    cache.releaseSound(settings.soundIn);
    cache.releaseSound(settings.soundOut);
}

Super_Control* Screen::find(std::string_view controlName) {
    auto it = byName_.find(controlName);
    return it == byName_.end() ? nullptr : controls_[it->second].get();
}
