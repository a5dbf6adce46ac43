/*
 * Keeps the list of loaded screens, which one is current and a pending switch target, and runs
 * each frame's input, timing and screen switches. Controls are reached by "screen/control" names
 * through findControl, which searches the top overlay, the current or named screen, screens
 * waiting for removal and the static loading screen. Link command blocks are appended to one text,
 * commands_, and each control's link slot holds an offset into it. Each update ticks removals,
 * handles the held-button block, computes dt, enters the first screen or performs a due switch,
 * feeds the on-screen keyboard, then updates the top overlay or the current screen. A screen is
 * always released before the manager drops it.
 */
#include "gui/ScreenManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "gui/GroupPath.h"
#include "gui/TextKeys.h"
#include "ximage/PsdLayerList.h"

namespace {

// A closed overlay keeps being updated (with dt 0) this many times before it is released and
// freed.
constexpr int kRemovalUpdates = 2;
// A loading screen's fade is run in sixtieths of a second; this many frames end it whatever its times.
constexpr int kLoadingFramesLimit = 600;

// Strips trailing slashes and backslashes but keeps at least one character, so "menus/main//"
// becomes "menus/main" and "/" stays "/"; load and goTo compare paths only after this.
std::string normalisedPath(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

} // namespace

ScreenManager::ScreenManager() = default;

// Every screen, including removals and loading screens, is released, and the global style fonts
// are reset, before cache_.clear() runs last.
ScreenManager::~ScreenManager() {
    for (auto& removal : removals_) removal.screen->release();
    for (auto& screen : screens_) screen->release();
    if (staticLoading_) staticLoading_->release();
    if (dynamicLoading_) dynamicLoading_->release();
    keyboard_.reset();
    for (std::size_t i = 0; i < globalStyles_.size(); ++i) globalStyles_.at(i).font.reset();
    cache_.clear();
}

// ---- lookup -------------------------------------------------------------------------------------

Super_Control* ScreenManager::findControl(std::string_view name) {
    // Splits at the first slash: "options/volume" gives screen "options" and control "volume",
    // "a/b/c" gives screen "a" and control "b/c"; a name without a slash finds nothing.
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view screenName = name.substr(0, slash);
    const std::string_view controlName = name.substr(slash + 1);
    Screen* shown = current();
    // The top overlay is tried only when its own name matches; a miss there falls through to the
    // base screens below.
    if (shown && !shown->overlays.empty() && shown->overlays.back()->name() == screenName)
        if (Super_Control* found = shown->overlays.back()->find(controlName)) return found;
    // The current screen is preferred when its name matches; otherwise the first screen in the
    // list with that name is used.
    Screen* named = (shown && shown->name() == screenName) ? shown : screen(screenName);
    if (named)
        if (Super_Control* found = named->find(controlName)) return found;
    for (auto& removal : removals_)
        if (removal.screen->name() == screenName)
            if (Super_Control* found = removal.screen->find(controlName)) return found;
    // The dynamic loading screen is not searched.
    if (staticLoading_ && staticLoading_->name() == screenName) return staticLoading_->find(controlName);
    return nullptr;
}

Screen* ScreenManager::screen(std::string_view name) {
    // Linear search; the first screen with a matching name wins.
    for (auto& s : screens_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Screen* ScreenManager::current() {
    // current_ is -1 when no screen is current.
    return current_ >= 0 && std::size_t(current_) < screens_.size() ? screens_[std::size_t(current_)].get() : nullptr;
}

Screen* ScreenManager::findLoaded(std::string_view path) {
    // Exact comparison, so callers pass a path already run through normalisedPath.
    for (auto& s : screens_)
        if (s->path() == path) return s.get();
    return nullptr;
}

// ---- control operations -------------------------------------------------------------------------

bool ScreenManager::isHidden(std::string_view name) {
    Super_Control* c = findControl(name);
    // Any hidden value other than Shown counts as hidden; a missing control reads false.
    return c && c->hidden != Super_Control::Shown;
}

void ScreenManager::hide(const std::string& name) {
    Super_Control* c = findControl(name);
    if (!c) return;
    c->hidden = Super_Control::HiddenByCommand;
    // Gives the control one more update so it sees the button up and its links run with the new
    // hidden state.
    updateControlOnce(*c);
}

void ScreenManager::updateControlOnce(Super_Control& control) {
    // The pointer seen by controls during the screen's update is saved and restored afterwards, so
    // this extra update does not change what the rest of the frame sees.
    const PointerState saved = controlPointer_;
    controlPointer_ = PointerState{now_, before_};
    controlPointer_.now.button = 0;
    controlPointer_.before.button = 0;
    updateControl(control);
    controlPointer_ = saved;
}

void ScreenManager::updateControl(Super_Control& control) {
    // A link that hides its own control, or two controls hiding each other, would otherwise update
    // them inside their own updates without end.
    if (std::find(updating_.begin(), updating_.end(), &control) != updating_.end()) return;
    // updating_ works as a stack: pushed before the update and popped after, so other controls may
    // be updated from inside links but the same one never re-enters.
    updating_.push_back(&control);
    control.object->update();
    runControlLinks(control);
    updating_.pop_back();
}

void ScreenManager::unhide(const std::string& name) {
    if (Super_Control* c = findControl(name)) c->hidden = Super_Control::Shown;
}

void ScreenManager::enable(const std::string& name) {
    if (Super_Control* c = findControl(name)) {
        // The manager's flag and the object's own enabled state are set together; isDisabled reads
        // only the flag.
        c->disabled = false;
        c->object->setEnabled(true);
    }
}

void ScreenManager::disable(const std::string& name) {
    if (Super_Control* c = findControl(name)) {
        c->disabled = true;
        c->object->setEnabled(false);
    }
}

bool ScreenManager::isDisabled(std::string_view name) {
    Super_Control* c = findControl(name);
    return c && c->disabled;
}

bool ScreenManager::clicked(const std::string& name) {
    Super_Control* c = findControl(name);
    return c && c->object->wasClicked();
}

bool ScreenManager::pressed(const std::string& name) {
    Super_Control* c = findControl(name);
    return c && c->object->isPressed();
}

void ScreenManager::setPressed(const std::string& name, bool on) {
    if (Super_Control* c = findControl(name)) c->object->setPressed(on);
}

void ScreenManager::setValue(const std::string& name, float value) {
    if (Super_Control* c = findControl(name)) c->object->setValue(value);
}

float ScreenManager::getValue(std::string_view name) {
    Super_Control* c = findControl(name);
    return c ? c->object->getValue() : 0.0f;
}

void ScreenManager::setStep(const std::string& name, float step) {
    if (Super_Control* c = findControl(name)) c->object->setStep(step);
}

void ScreenManager::setText(const std::string& name, const std::string& text) { setText(name, widenBytes(text)); }

void ScreenManager::setText(std::string_view name, std::u16string_view text) {
    if (Super_Control* c = findControl(name)) c->object->setText(text);
}

std::u16string ScreenManager::getText(std::string_view name) {
    Super_Control* c = findControl(name);
    return c ? c->object->getText() : std::u16string();
}

void ScreenManager::changeLink(const std::string& name, const std::string& link) {
    if (Super_Control* c = findControl(name)) c->object->setLink(link);
}

// ---- link commands ------------------------------------------------------------------------------

void ScreenManager::runCommands(int position) {
    // A position equal to the text's length is accepted; negative or past-the-end positions do
    // nothing.
    if (position < 0 || std::size_t(position) > commands_.size()) return;
    runLinkCommands(commands_, std::size_t(position), *this);
}

bool ScreenManager::attachCommands(std::string_view control, int slot, std::string_view commands) {
    Super_Control* c = findControl(control);
    if (!c || slot < 0 || slot >= Super_Control::kLinkSlots) return false;
    // Counts brace depth; a '}' that drops depth below zero stops the scan with depth -1, so
    // "a}{b" is rejected as well as "{a". "x{y}" ends at 0 and is accepted.
    int depth = 0;
    for (char ch : commands) {
        if (ch == '{') ++depth;
        if (ch == '}' && --depth < 0) break;
    }
    if (depth != 0) {
        // An open block would run on into the commands attached after it.
        std::printf("Link commands of %.*s not attached: unbalanced braces\n", int(control.size()), control.data());
        return false;
    }
    // The block is stored as "{" + commands + "\n}" and the slot keeps the offset just after the
    // opening brace. From an empty text, attaching "hide a" gives "{hide a\n}" with offset 1. The
    // text only grows; attaching again leaves the old block in place.
    commands_ += '{';
    c->links[std::size_t(slot)] = int(commands_.size());
    commands_.append(commands);
    commands_ += "\n}";
    return true;
}

void ScreenManager::runControlLinks(Super_Control& control) {
    using S = Super_Control;
    // A negative slot value means no link is attached.
    auto run = [&](int slot) {
        if (control.links[std::size_t(slot)] >= 0) runCommands(control.links[std::size_t(slot)]);
    };
    // The general link runs on every update; the others follow in the order hovered, pressed,
    // clicked, each only while the control reports that state.
    run(S::LinkGeneral);
    if (control.links[S::LinkHovered] >= 0 && control.object->isHovered()) run(S::LinkHovered);
    if (control.links[S::LinkPressed] >= 0 && control.object->isPressed()) run(S::LinkPressed);
    if (control.links[S::LinkClicked] >= 0 && control.object->wasClicked()) run(S::LinkClicked);
}

// ---- screens ------------------------------------------------------------------------------------

std::unique_ptr<Screen> ScreenManager::loadScreen(const std::string& path) {
    auto screen = std::make_unique<Screen>(*this, path);
    // A folder that cannot be read still gives a screen: an empty one, so a broken link shows nothing
    // rather than stopping the menus (Screen::load prints the folder's name).
    screen->load();
    return screen;
}

Screen* ScreenManager::load(const std::string& path) {
    const std::string normal = normalisedPath(path);
    // A screen already loaded from that path is returned as is, without reading its folder again.
    if (Screen* loaded = findLoaded(normal)) return loaded;
    screens_.push_back(loadScreen(normal));
    return screens_.back().get();
}

void ScreenManager::goTo(const std::string& path, bool immediate) {
    const std::string normal = normalisedPath(path);
    Screen* shown = current();
    if (shown && shown->path() == normal) return;
    Screen* target = load(normal);
    int index = 0;
    while (screens_[std::size_t(index)].get() != target) ++index;
    // With no current screen the target becomes current directly; entered_ false makes the next
    // update call enterFirstScreen.
    if (!shown) {
        current_ = index;
        entered_ = false;
        target_ = -1;
        return;
    }
    // The switch itself happens in update, once it is immediate or the current screen has reached
    // Left. A later goTo overwrites target_, so the last request wins.
    target_ = index;
    immediate_ = immediate;
    if (immediate) {
        if (keyboard_) keyboard_->reset();
    } else if (shown->state() != Screen::Leaving && shown->state() != Screen::Left) {
        shown->startLeaving(fadeEnabled_);
    }
}

Screen* ScreenManager::openOverlay(const std::string& path) {
    Screen* base = current();
    if (!base) return nullptr;
    // Each overlay is loaded afresh and kept only in the base's overlay list, not in screens_; it
    // is acquired only when its base is.
    base->overlays.push_back(loadScreen(normalisedPath(path)));
    Screen* overlay = base->overlays.back().get();
    if (base->acquired()) overlay->acquire();
    overlay->startEntering(fadeEnabled_);
    return overlay;
}

void ScreenManager::closeOverlay() {
    Screen* base = current();
    if (!base || base->overlays.empty()) return;
    // Counts down in updateRemovals before it is released and freed.
    removals_.push_back(Removal{std::move(base->overlays.back()), kRemovalUpdates});
    base->overlays.pop_back();
}

int ScreenManager::currentState() const {
    // Reads 0 (Idle) when no screen is current.
    return current_ >= 0 && std::size_t(current_) < screens_.size() ? screens_[std::size_t(current_)]->state() : 0;
}

std::string ScreenManager::currentName() const {
    return current_ >= 0 && std::size_t(current_) < screens_.size() ? screens_[std::size_t(current_)]->name()
                                                                     : std::string();
}

void ScreenManager::reloadAll() {
    Screen* shown = current();
    std::vector<std::string> paths;
    // The current screen's path goes first so that after reloading it sits at index 0.
    if (shown) paths.push_back(shown->path());
    for (auto& s : screens_)
        if (s.get() != shown) paths.push_back(s->path());
    // Taken before everything is released; the new current screen is then acquired and shown at
    // once, without fade, only when the old one had been entered.
    const bool wasEntered = entered_ && shown;
    for (auto& removal : removals_) removal.screen->release();
    removals_.clear();
    for (auto& s : screens_) s->release();
    screens_.clear();
    current_ = -1;
    previous_ = -1;
    target_ = -1;
    for (const std::string& path : paths) screens_.push_back(loadScreen(path));
    if (staticLoading_) loadStaticLoadingScreen(staticLoading_->path());
    if (dynamicLoading_) loadDynamicLoadingScreen(dynamicLoading_->path());
    if (!screens_.empty() && shown) {
        current_ = 0;
        if (wasEntered) {
            screens_[0]->acquire();
            screens_[0]->showNow();
        }
    }
    // Drops cache entries no longer used now that the old screens are released.
    cache_.dropUnused();
}

void ScreenManager::loadStaticLoadingScreen(const std::string& path) {
    // A loading screen's own description may name a loading screen again: read it only once.
    if (loadingSpecialScreen_) return;
    // The flag is shared with the dynamic loader, so neither can start while the other is loading.
    loadingSpecialScreen_ = true;
    if (staticLoading_) staticLoading_->release();
    staticLoading_ = loadScreen(normalisedPath(path));
    loadingSpecialScreen_ = false;
}

void ScreenManager::loadDynamicLoadingScreen(const std::string& path) {
    if (loadingSpecialScreen_) return;
    loadingSpecialScreen_ = true;
    if (dynamicLoading_) dynamicLoading_->release();
    dynamicLoading_ = loadScreen(normalisedPath(path));
    loadingSpecialScreen_ = false;
}

void ScreenManager::readOptionsFile(const std::string& path) {
    if (optionsLoaded_) return;
    // Set before the file check, so a missing options file also counts as read and is never
    // retried.
    optionsLoaded_ = true;
    const std::string folder = normalisedPath(path);
    if (!Kest3::FileExists(folder + "/layers_PK.txt")) {
        std::printf("Options file not found: %s\n", folder.c_str());
        return;
    }
    PsdLayerList layers;
    layers.read(folder);
    for (const PsdLayer& layer : layers.layers) {
        ParamList params;
        // Parameters come from each group path component and then the layer name; the first key
        // picks "style" or "global", and other layers are ignored.
        for (const std::string& group : splitGroupPath(layer.groupPath)) params.parse(group);
        params.parse(layer.name);
        if (params.size() == 0) continue;
        if (params.key(0) == "style") {
            TextStyle& style = globalStyles_.add(readTextStyle(params, folder));
            // The global styles serve every screen for the manager's whole life.
            style.font = cache_.acquireFont(style.fontPath, style.dataPath);
        } else if (params.key(0) == "global") {
            defaults_.read(params, folder);
        }
    }
}

int ScreenManager::screenWidth() const {
    // Falls back to 1024 x 768 when there is no renderer; the third value is read and discarded.
    float width = 1024, height = 768, unused = 0;
    if (Kest3::IRender* render = Kest3::GetRender()) render->GetLogicalSize(width, height, unused);
    return int(width);
}

int ScreenManager::screenHeight() const {
    float width = 1024, height = 768, unused = 0;
    if (Kest3::IRender* render = Kest3::GetRender()) render->GetLogicalSize(width, height, unused);
    return int(height);
}

// ---- keyboard -----------------------------------------------------------------------------------

void ScreenManager::ensureKeyboard() {
    // Created lazily on first need, and only while the keyboard is switched on.
    if (keyboardEnabled_ && !keyboard_) keyboard_ = createScreenKeyboard("Data/Keyboard/");
}

void ScreenManager::feedKeyboard(float x, float y, int button) {
    if (IScreenKeyboard* k = keyboard()) k->update(x, y, button);
}

// ---- per frame ----------------------------------------------------------------------------------

void ScreenManager::blockHeldButton() {
    // Clears both samples now; update keeps forcing the button to 0 until a frame reports it up,
    // so a press held across a switch cannot click on the new screen.
    buttonBlocked_ = true;
    now_.button = 0;
    before_.button = 0;
}

void ScreenManager::updateRemovals() {
    // With kRemovalUpdates 2: closing sets 2, the next update takes it to 1, the one after to 0,
    // and that same call releases and erases it.
    for (auto& removal : removals_) {
        removal.screen->update(0);
        --removal.countdown;
    }
    std::erase_if(removals_, [](Removal& removal) {
        if (removal.countdown > 0) return false;
        removal.screen->release();
        return true;
    });
}

void ScreenManager::drawLoadingFrame(Screen& loading, float fade) {
    // Without a renderer nothing is drawn; a fade of 0 leaves the renderer's fade unset.
    if (!Kest3::GetRender()) return;
    Kest3::BeginFrame();
    loading.draw();
    if (fade != 0) Kest3::GetRender()->SetFade(fade);
    Kest3::EndFrame();
    Kest3::PumpEvents();
}

void ScreenManager::showLoadingScreenUntil(Screen& loading, Screen::State until) {
    // Runs inside one manager update: each pass advances the loading screen by 1/60 s and draws a
    // frame itself, ending at the wanted state or after the frame limit.
    for (int frame = 0; frame < kLoadingFramesLimit && loading.state() != until; ++frame) {
        loading.update(1.0f / 60.0f);
        drawLoadingFrame(loading, 0);
    }
}

// Called only when current() is non-null; the static loading screen is drawn for a single frame
// and released before the first screen is acquired.
void ScreenManager::enterFirstScreen() {
    Screen* shown = current();
    if (shown->loadingKind() == Screen::LoadingKind::Static && staticLoading_) {
        staticLoading_->acquire();
        staticLoading_->showNow();
        drawLoadingFrame(*staticLoading_, 0);
        staticLoading_->release();
    }
    ensureKeyboard();
    shown->acquire();
    shown->startEntering(fadeEnabled_);
    entered_ = true;
    postSwitchFrames_ = 0;
}

void ScreenManager::switchScreens() {
    Screen* from = current();
    // Called only with target_ set to a valid index.
    Screen* to = screens_[std::size_t(target_)].get();
    if (immediate_) {
        from->update(0);
        from->release();
        to->acquire();
        to->showNow();
    } else {
        Screen* loading = to->loadingKind() == Screen::LoadingKind::Static ? staticLoading_.get() : nullptr;
        if (loading) {
            loading->acquire();
            loading->startEntering(fadeEnabled_);
            showLoadingScreenUntil(*loading, Screen::Shown);
        }
        if (keyboard_) keyboard_->reset();
        // Read before the old screen's final update; its sign picks the fade of the last loading
        // frame.
        const float leftFade = from->fadeLevel();
        from->update(0);
        from->release();
        to->acquire();
        to->startEntering(fadeEnabled_);
        if (loading) {
            loading->startLeaving(fadeEnabled_);
            showLoadingScreenUntil(*loading, Screen::Left);
            drawLoadingFrame(*loading, leftFade > 0 ? 1.0f : -1.0f);
            loading->release();
        }
    }
    // postSwitchFrames_ 0 makes the next updates run with dt 0 until draw has run twice.
    previous_ = current_;
    current_ = target_;
    target_ = -1;
    immediate_ = false;
    cache_.dropUnused();
    postSwitchFrames_ = 0;
    blockHeldButton();
}

void ScreenManager::update(float x, float y, int button) {
    updateRemovals();

    if (buttonBlocked_) {
        if (button == 0) {
            buttonBlocked_ = false;
        } else {
            now_.button = 0;
            before_.button = 0;
            button = 0;
        }
    }

    const int64_t millis = Kest3::TimeMillis();
    // The first call gives 0; times 1016 ms and 1033 ms give dt 0.017 s.
    float dt = lastMillis_ < 0 ? 0.0f : float(millis - lastMillis_) / 1000.0f;
    lastMillis_ = millis;
    // Holds dt at 0 until two frames are drawn after a switch, so the blocking time spent loading
    // and switching does not count as one large step.
    if (postSwitchFrames_ < 2) dt = 0;

    if (!entered_ && current()) enterFirstScreen();

    if (target_ >= 0 && target_ != current_ && current()) {
        if (immediate_ || current()->state() == Screen::Left) {
            switchScreens();
            // The press on the switch frame is dropped and is not stored in now_ below.
            button = 0;
        } else {
            // No clicks while the screen fades out.
            now_.button = 0;
            before_.button = 0;
        }
    }

    bool pointerOnKeyboard = false;
    if (keyboardEnabled_) {
        ensureKeyboard();
        if (keyboard_) {
            // The keyboard gets the stored sample, not this call's x and y.
            keyboard_->update(now_.x, now_.y, now_.button);
            // A pointer over the keyboard in either sample keeps the screens from updating this
            // frame.
            pointerOnKeyboard = keyboard_->isOver(now_.x, now_.y) || keyboard_->isOver(before_.x, before_.y);
        }
    }
    if (!pointerOnKeyboard) {
        if (Screen* shown = current()) {
            controlPointer_ = PointerState{now_, before_};
            // While the base is Shown with overlays, only the top overlay updates; during its
            // fades the base updates instead.
            Screen* target = (shown->state() == Screen::Shown && !shown->overlays.empty())
                                 ? shown->overlays.back().get() : shown;
            target->update(dt);
        }
    }

    // The samples shift only after the update, so the pointer passed to this call reaches controls
    // on the next update, one frame later.
    before_ = now_;
    now_ = MouseSample{x, y, button};
}

void ScreenManager::draw() {
    Screen* shown = current();
    if (!shown) return;
    shown->draw();
    // Counts up to 2 and stops; update reads it to decide when dt may be non-zero again.
    if (postSwitchFrames_ < 2) ++postSwitchFrames_;
    if (IScreenKeyboard* k = keyboard())
        if (!k->isClosed()) k->draw();
    // Overlays are drawn after the keyboard, in list order, so the last overlay ends up on top of
    // everything.
    for (auto& overlay : shown->overlays) overlay->draw();
}
