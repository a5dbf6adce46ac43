/*
 * Carries out what a scene object does when it is activated, and the checks that fire Actions
 * objects on their own. activate queues the object's texts, does the work its kind implies, then
 * runs the action keys of its parameter list in one fixed order, whatever order they were written
 * in. Action keys can activate other objects, show, hide, lock or unlock objects or interface
 * panes by name, change the hint meter, give items, pan the view, play sounds, drive animations
 * and ask for a nested step. runTimers and runGroupConditions fire Actions objects by their
 * deadline or by the state of their groups, calling back into activate.
 */
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Rand.h"
#include "game/scene/Adventure.h"
#include "game/sound/SoundManager.h"

namespace RUV {

namespace {

// "click" and "collect" activate other objects; a chain this deep can only be a loop in the data.
constexpr int kMaxActivationDepth = 64;
// addRandom's limit on random draws per pick before it gives up on that pick.
constexpr int kRandomPickTries = 1000;

// Text that is not a number gives 0, and "12abc" gives 12.
int number(const std::string& text) { return std::atoi(text.c_str()); }

// The values of a list key, from index 0 up to the first empty one.
std::vector<std::string> listValues(const ParamList& params, const char* key) {
    // A gap ends the list: values after an empty one are never read.
    std::vector<std::string> values;
    for (std::size_t i = 0;; ++i) {
        std::string value = params.get(key, i);
        if (value.empty()) break;
        values.push_back(std::move(value));
    }
    return values;
}

// True when the object is of any of the given kinds.
bool kindIn(const SceneObject& o, std::initializer_list<ObjectKind> kinds) {
    for (ObjectKind kind : kinds)
        if (o.isKind(kind)) return true;
    return false;
}

} // namespace

// Indexes outside the object list are ignored.
void Adventure::activate(int index) {
    if (index < 0 || index >= static_cast<int>(objects_.size())) return;
    if (activationDepth_ >= kMaxActivationDepth) {
        std::printf("RunAdventure: actions of \"%s\" call each other in a loop; stopped\n",
                    objects_[static_cast<std::size_t>(index)]->name.c_str());
        return;
    }
    // The depth counts nested activations through "click", "collect", timers and arm; it falls
    // back after the work, so only a chain, not a series of activations, reaches the limit.
    ++activationDepth_;
    SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    // An inactive object only speaks its locked texts; none of its actions run.
    if (!o.has(ObjectFlag::Active)) {
        queueLines(o.params, "textlock");
        queueLines(o.params, "textlocked");
    } else {
        queueLines(o.params, "text");
        bool stop = false;
        activateKindWork(index, stop);
        if (!stop) runActionKeys(index);
    }
    --activationDepth_;
}

void Adventure::queueLines(const ParamList& params, const char* key) {
    // Values come in pairs, the text key then a second value passed along with the line; for
    // example "a", "x", "b", "y" queue two lines, and the first empty key ends the list.
    for (std::size_t i = 0;; i += 2) {
        const std::string textKey = params.get(key, i);
        if (textKey.empty()) return;
        interface_.queueLine(texts_.lookup(commentsSection_, textKey), params.get(key, i + 1));
    }
}

void Adventure::activateKindWork(int index, bool& stop) {
    SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    auto& sounds = SoundManager::Instance();
    switch (static_cast<ObjectKind>(o.kind)) {
    case ObjectKind::ToFind:
        if (!o.params.has("no_def_snd")) sounds.play("tofind", 1.0f, false, false);
        // A found object leaves play: it is hidden, taken off the to-find list and put into the
        // inventory under its own name.
        o.set(ObjectFlag::Visible | ObjectFlag::Active, false);
        interface_.toFindRemove(o);
        interface_.addItem(o.name, inventoryText(o.name));
        if (!o.params.has("no_def_fx")) {
            showPartner(ObjectKind::Found, o.name, static_cast<int>(Transition::FoundMark));
            startFoundEffect(index);
        }
        setShadows(o.name, false);
        break;
    case ObjectKind::Actions: {
        const std::string start = o.params.get("start");
        // An "enddialog" action fired while the dialog pane is not hidden is dropped entirely;
        // stop keeps runActionKeys from running.
        if (start == "enddialog" && interface_.paneState(SceneInterface::Dialog) != InterfacePane::Hidden) {
            stop = true;
            return;
        }
        // Interval actions stay active so runTimers can fire them again; every other Actions
        // object fires once.
        if (start != "interval") o.set(ObjectFlag::Active, false);
        break;
    }
    case ObjectKind::Object:
        if (!o.params.has("no_def_snd")) sounds.play("click", 1.0f, false, false);
        o.set(ObjectFlag::Active, false);
        showPartner(ObjectKind::Clicked, o.name, static_cast<int>(Transition::FoundMark));
        break;
    case ObjectKind::Link: {
        const std::string target = o.params.get("target");
        // A link whose target is no screen of this scene changes nothing but prints a warning.
        if (screenOfFolder(target) < 0) {
            // Leaving for a screen the scene does not have would unload everything and strand the player.
            std::printf("RunAdventure: link \"%s\" leads to \"%s\", which is no screen of this scene\n",
                        o.name.c_str(), target.c_str());
            break;
        }
        linkTarget_ = target;
        setState(SceneState::ScreenChange);
        diagnosticTimes_[0] = stateStart_;
        break;
    }
    default: break;
    }
}

void Adventure::runActionKeys(int index) {
    const ParamList& p = objects_[static_cast<std::size_t>(index)]->params;
    const auto noPane = [](int) {};
    using K = ObjectKind;

    // Each name activates the first ToFind or Object of that name only, recursing through
    // activate.
    for (const std::string& name : listValues(p, "click"))
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (kindIn(*objects_[i], {K::ToFind, K::Object}) && objects_[i]->name == name) {
                activate(static_cast<int>(i));
                break;
            }
    forTargets(p, "found_fx", {K::ToFind},
               [this](int i) { showPartner(K::Found, objects_[static_cast<std::size_t>(i)]->name, 3); }, noPane);
    // A value of one character, the group marker alone, is ignored.
    if (const std::string group = p.get("collect"); group.size() > 1) {
        // The first character marks the value as a group. Its first to-find object is activated in
        // whatever state it is: one already found answers with its locked texts.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const SceneObject& o = *objects_[i];
            // For example, "!keys" activates the first to-find object whose "group" is "keys".
            if (o.isKind(K::ToFind) && o.params.get("group") == group.substr(1)) {
                activate(static_cast<int>(i));
                break;
            }
        }
    }
    if (p.has("addrands")) addRandom(number(p.get("addrands")));
    forTargets(p, "find_fx", {K::ToFind, K::Object}, [this](int i) { startFoundEffect(i); }, noPane);
    forTargets(p, "hide", {K::Object, K::ToFind, K::Link}, [this](int i) { hideObject(i, true); },
               [this](int pane) { interface_.slideOut(static_cast<SceneInterface::PaneId>(pane)); });
    // The activated object itself appears without a fade; every other target fades in.
    forTargets(p, "show", {K::Object, K::ToFind, K::Link}, [this, index](int i) { showObject(i, i != index); },
               [this](int pane) { interface_.slideIn(static_cast<SceneInterface::PaneId>(pane)); });
    forTargets(p, "lock", {K::Object, K::ToFind, K::Link, K::Actions}, [this](int i) { lockObject(i); },
               [this](int pane) { interface_.lock(static_cast<SceneInterface::PaneId>(pane)); });
    forTargets(p, "unlock", {K::Object, K::ToFind, K::Link, K::Actions}, [this](int i) { unlockObject(i); },
               [this](int pane) { interface_.unlock(static_cast<SceneInterface::PaneId>(pane)); });
    // Add, subtract and set run in that order, so a "set_hint" in the same list decides the final
    // value.
    if (p.has("add_hint")) interface_.addHint(number(p.get("add_hint")));
    if (p.has("sub_hint")) interface_.subHint(number(p.get("sub_hint")));
    if (p.has("set_hint")) interface_.setHint(number(p.get("set_hint")));
    forTargets(
        p, "present", {K::Object, K::ToFind, K::Link, K::Actions},
        [this](int i) {
            unlockObject(i);
            // Only "show" brings the object's shadows back with it.
            if (objects_[static_cast<std::size_t>(i)]->has(ObjectFlag::OwnImage)) objects_[static_cast<std::size_t>(i)]->show(true);
        },
        [this](int pane) {
            const auto id = static_cast<SceneInterface::PaneId>(pane);
            interface_.unlock(id);
            interface_.slideIn(id);
        });
    // A failed addItem is reported only when no inventory layer of this scene has that name.
    for (const std::string& id : listValues(p, "get"))
        if (!interface_.addItem(id, inventoryText(id)) &&
            std::find(itemIds_.begin(), itemIds_.end(), id) == itemIds_.end())
            std::printf("RunAdventure: \"get\" names item \"%s\", which no inventory layer defines\n", id.c_str());
    if (const std::string name = p.get("centre_on"); !name.empty()) {
        // Unknown names are skipped; a found one becomes the pan target and the scene switches to
        // panning.
        if (const int target = findObject(name); target >= 0) {
            hintTarget_ = target;
            setState(SceneState::Pan);
        }
    }
    soundKeys(p);
    if (p.has("setportait") && !p.get("setportait").empty()) interface_.setPortrait(p.get("setportait"));
    // Only marks the request; the scene does not end inside this call.
    if (p.has("endscene")) endRequested_ = true;
    for (const char* key : {"xreset", "xunpause", "xpause", "xireset", "xiunpause", "xipause"}) animationKey(p, key);
    if (p.has("reset_counter")) interface_.toFind().resetCounter();
    // Nested steps come last, so any step request made by the keys above is final unless a later
    // nested key replaces it.
    nestedStepKeys(p);
}

void Adventure::forTargets(const ParamList& params, const char* key, std::initializer_list<ObjectKind> kinds,
                           const std::function<void(int)>& onObject, const std::function<void(int)>& onPane) {
    for (const std::string& value : listValues(params, key)) {
        // listValues never yields an empty value, so reading the first character is within range;
        // a "$" name that is no pane is ignored.
        if (value[0] == '$') {
            if (const int pane = SceneInterface::paneFromName(value); pane >= 0) onPane(pane);
            continue;
        }
        const bool group = value[0] == '!';
        const std::string wanted = group ? value.substr(1) : value;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const SceneObject& o = *objects_[i];
            if (!kindIn(o, kinds)) continue;
            // A "!" group reaches every matching object of the given kinds; a plain name reaches
            // only the first.
            if (group ? o.params.get("group") != wanted : o.name != wanted) continue;
            onObject(static_cast<int>(i));
            if (!group) break;
        }
    }
}

// Shadows carrying the same name follow the object out.
void Adventure::hideObject(int index, bool fade) {
    SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    o.hide(fade);
    setShadows(o.name, false);
}

void Adventure::showObject(int index, bool fade) {
    SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    o.show(fade);
    setShadows(o.name, true);
}

void Adventure::lockObject(int index) {
    SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    o.set(ObjectFlag::Active, false);
    // A locked to-find object also leaves the to-find list.
    if (o.isKind(ObjectKind::ToFind)) interface_.toFindRemove(o);
}

void Adventure::unlockObject(int index) {
    SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    const bool wasActive = o.has(ObjectFlag::Active);
    o.set(ObjectFlag::Active, true);
    // Only a change from inactive to active does more, so unlocking an active object again lists
    // nothing twice and does not restart its timer.
    if (wasActive) return;
    if (o.isKind(ObjectKind::ToFind)) listToFind(o);
    if (o.isKind(ObjectKind::Actions)) {
        // The first firing comes "time" milliseconds from now; a missing "time" gives 0, due on
        // the next timer pass.
        o.data.deadline = Kest3::TimeMillis() + number(o.params.get("time"));
        arm(index);
    }
}

void Adventure::startFoundEffect(int index) {
    SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    // The effect covers the object's own rectangle.
    o.attachOwnAnimation(interface_.createEffect("fx_found", o.x(), o.y(), o.width(), o.height()));
    o.set(ObjectFlag::AnimRunning, true);
}

void Adventure::showPartner(ObjectKind kind, const std::string& partnerName, int transition) {
    // Only the first object of that kind and name starts the transition.
    for (auto& o : objects_)
        if (o->isKind(kind) && o->name == partnerName) {
            o->startTransition(transition);
            return;
        }
}

void Adventure::setShadows(const std::string& shadowName, bool visible) {
    for (auto& o : objects_) {
        // Every shadow of that name follows, not just the first.
        if (!o->isKind(ObjectKind::Shadow) || o->name != shadowName) continue;
        if (visible) o->show(true);
        else o->hide(true);
    }
}

void Adventure::listToFind(SceneObject& object) {
    // A grouped object is listed under its group's text, so all members share one wording.
    const std::string key = object.has(ObjectFlag::Grouped) ? object.params.get("group") : object.name;
    interface_.toFindAdd(object, langText(key));
}

void Adventure::arm(int index) {
    const SceneObject& o = *objects_[static_cast<std::size_t>(index)];
    const std::string start = o.params.get("start");
    // "now" fires at once and "enddialog" fires only when the dialog pane is hidden; other starts
    // wait for runTimers or runGroupConditions.
    if (start == "now" ||
        (start == "enddialog" && interface_.paneState(SceneInterface::Dialog) == InterfacePane::Hidden))
        activate(index);
}

void Adventure::runTimers(int64_t now) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.isKind(ObjectKind::Actions) || !o.has(ObjectFlag::Active) || !o.params.has("time")) continue;
        // Fires only once the deadline has passed, not on the very millisecond.
        if (o.data.deadline >= now) continue;
        activate(static_cast<int>(i));
        // The deadline moves on by one period rather than to now, so after a long gap each call
        // fires once more until it catches up; with "time" 500, deadline 1000 and now 1700, it
        // fires and the next deadline is 1500.
        o.data.deadline += number(o.params.get("time"));
    }
}

void Adventure::runGroupConditions() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const SceneObject& o = *objects_[i];
        if (!o.isKind(ObjectKind::Actions) || !o.has(ObjectFlag::Active)) continue;
        const std::string start = o.params.get("start");
        // Activation clears Active on these objects, since they are not "interval", so each
        // condition fires once.
        if ((start == "all_collected" && allCollected(o.params)) || (start == "all_visible" && allVisible(o.params)))
            activate(static_cast<int>(i));
    }
}

bool Adventure::allCollected(const ParamList& params) const {
    const std::vector<std::string> groups = listValues(params, "group");
    for (const auto& o : objects_) {
        // With no "group" list any active to-find object keeps the condition false; with one, only
        // active to-find objects of those groups do.
        if (!o->isKind(ObjectKind::ToFind) || !o->has(ObjectFlag::Active)) continue;
        if (groups.empty() || std::find(groups.begin(), groups.end(), o->params.get("group")) != groups.end())
            return false;
    }
    return true;
}

bool Adventure::allVisible(const ParamList& params) const {
    const std::vector<std::string> groups = listValues(params, "group");
    for (const auto& o : objects_) {
        // Same rule as allCollected, but counting ToFind or Object objects that are not visible.
        if (!o->isKind(ObjectKind::ToFind) && !o->isKind(ObjectKind::Object)) continue;
        if (o->has(ObjectFlag::Visible)) continue;
        if (groups.empty() || std::find(groups.begin(), groups.end(), o->params.get("group")) != groups.end())
            return false;
    }
    return true;
}

void Adventure::addRandom(int count) {
    // A waiting object is a visible to-find object of the random pool that is not yet on the list.
    const auto waiting = [](const SceneObject& o) {
        return o.isKind(ObjectKind::ToFind) && o.has(ObjectFlag::RandomPool) && o.has(ObjectFlag::Visible) &&
               !o.has(ObjectFlag::Active);
    };
    const auto enlist = [this](SceneObject& o) {
        listToFind(o);
        o.set(ObjectFlag::Active, true);
    };
    const int objectCount = static_cast<int>(objects_.size());
    for (int added = 0; added < count && objectCount > 0;) {
        // An empty pool ends the work at once, however large the count written in the data.
        bool anyWaiting = false;
        for (const auto& o : objects_) anyWaiting = anyWaiting || waiting(*o);
        if (!anyWaiting) return;
        // The pick counts toward count even when every draw misses, so misses use up the count
        // instead of looping.
        ++added;
        SceneObject* picked = nullptr;
        for (int attempt = 0; attempt < kRandomPickTries && !picked; ++attempt) {
            // Draws across all objects, not only waiting ones, and keeps the first draw that hits
            // a waiting object.
            SceneObject& o = *objects_[static_cast<std::size_t>(Kest3::Rand() % objectCount)];
            if (waiting(o)) picked = &o;
        }
        if (!picked) continue;
        enlist(*picked);
        if (!picked->params.has("group")) continue;
        const std::string group = picked->params.get("group");
        // The rest of the picked object's group joins with it and each counts, so a count of 1
        // that picks one of three group members lists all three.
        for (auto& o : objects_)
            if (waiting(*o) && o->params.get("group") == group) {
                enlist(*o);
                ++added;
            }
    }
}

void Adventure::soundKeys(const ParamList& p) {
    auto& sounds = SoundManager::Instance();
    if (const std::string tag = p.get("play"); !tag.empty()) {
        // Values of "play": the sound tag, the number it is kept under, a third value passed to
        // play unless "no", and "loop" in any case for looping.
        const bool loop = strcasecmp(p.get("play", 3).c_str(), "loop") == 0;
        const Kest3::VoiceHandle handle = sounds.play(tag, 1.0f, loop, p.get("play", 2) != "no");
        // The handle is kept under the number written in the data so a later "stop" can reach it.
        playingSounds_.emplace_back(number(p.get("play", 1)), handle);
    }
    if (const std::string which = p.get("stop"); !which.empty()) {
        const std::string fade = p.get("stop", 1);
        // Stops every kept handle with that number, fading unless the second value is empty or
        // "no".
        for (const auto& [soundNumber, handle] : playingSounds_)
            if (soundNumber == number(which)) sounds.stop(handle, !fade.empty() && fade != "no");
    }
}

void Adventure::animationKey(const ParamList& p, const char* key) {
    const std::string k = key;
    if (!p.has(key) || p.get(key).empty()) return;
    // The "xi" keys name one animation of the interface, by the key's first value.
    if (k == "xireset" || k == "xiunpause" || k == "xipause") {
        const std::string name = p.get(key);
        if (k == "xireset") interface_.resetAnimation(name);
        else if (k == "xiunpause") interface_.unpauseAnimation(name);
        else interface_.pauseAnimation(name);
        return;
    }
    const auto animationObject = [this](const std::string& name) -> SceneObject* {
        for (auto& o : objects_)
            if (o->isKind(ObjectKind::Animation) && o->name == name) return o.get();
        return nullptr;
    };
    // "xreset" uses only the first name; the pause keys work through every listed one.
    const std::vector<std::string> names = k == "xreset" ? std::vector<std::string>{p.get(key)} : listValues(p, key);
    for (const std::string& name : names) {
        XImage* animation = animations_.find(name);
        // The first name with no animation ends the whole key, leaving later names untouched.
        if (!animation) return;
        SceneObject* holder = animationObject(name);
        // Any animation object of that name is marked running unless the key pauses it.
        if (holder) holder->set(ObjectFlag::AnimRunning, k != "xpause");
        if (k == "xreset") animation->restart();
        animation->paused = k == "xpause" ? 1 : 0;
    }
}

void Adventure::nestedStepKeys(const ParamList& p) {
    // Stores the step name and its first valueCount values, clearing the other argument slots.
    const auto request = [this, &p](const std::string& step, const char* key, int valueCount) {
        pendingStep_ = step;
        for (int v = 0; v < 4; ++v)
            pendingArgs_[v] = v < valueCount ? p.get(key, static_cast<std::size_t>(v)) : std::string();
    };
    // Each present key overwrites the request, so a dialog beats "ho" and a minigame key beats
    // both, the last one in table order winning.
    if (p.has("ho")) request("HO", "ho", 3);
    if (p.has("dialog")) request("Dialog", "dialog", 4);
    // Minigame keys are checked only when a minigame table was given.
    if (!minigames_) return;
    for (const auto& [bareName, item] : *minigames_)
        if (p.has(bareName)) request(bareName, bareName.c_str(), 3);
}

} // namespace RUV
