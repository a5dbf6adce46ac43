// What the scene and its actions change on the interface: lists, inventory, hint meter, arrows,
// animations and effects.
#include <algorithm>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "game/LanguageTable.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneObject.h"

namespace RUV {

namespace {

// The arrow value names its direction by word or by number.
int arrowDirection(const std::string& value) {
    // The empty first word lines indices up with direction numbers, so "down" and "2" both give 2.
    // Unmatched text gives 0, which setArrow rejects, so such an arrow element is never shown by
    // it.
    static const char* const words[] = {"", "left", "down", "right", "up"};
    for (int d = 1; d <= 4; ++d)
        if (value == words[d] || value == std::to_string(d))
            return d;
    return 0;
}

} // namespace

void SceneInterface::queueLine(std::u16string text, std::string speaker) {
    // Each line is appended at the end with its flag false, so lines keep the order in which they
    // were queued.
    dialog_.lines.push_back(DialogQueue::Line{std::move(text), std::move(speaker), false});
}

bool SceneInterface::toFindAdd(const SceneObject& object, std::u16string text) {
    const bool grouped = object.has(ObjectFlag::Grouped);
    // A grouped object is listed under its "group" value, so several objects can share one entry.
    // The result is whatever toFind_.add reports.
    return toFind_.add(&object, grouped ? object.params.get("group") : object.name, grouped, std::move(text));
}

bool SceneInterface::toFindRemove(const SceneObject& object) {
    return toFind_.remove(&object, Kest3::TimeMillis());
}

// Searches the adopted items by name. The use count is "uses", at least 1, so a missing, zero or
// non-numeric value gives 1. The result is false when no item matches or the inventory refuses it;
// on success the item fades in and a hidden inventory pane slides in.
bool SceneInterface::addItem(const std::string& id, std::u16string text) {
    for (auto& item : items_) {
        if (item->name != id)
            continue;
        if (!inventory_.add(item.get(), std::move(text), std::max(1, std::atoi(item->params.get("uses").c_str()))))
            return false;
        item->show(true);
        if (panes_[InventoryPane].state == InterfacePane::Hidden)
            slideIn(InventoryPane);
        return true;
    }
    return false;
}

void SceneInterface::consumeUse() {
    // Only when consumeSelected returns an element is that element faded out.
    if (SceneObject* gone = inventory_.consumeSelected())
        gone->hide(true);
}

SceneObject* SceneInterface::selectedItem() {
    const Inventory::Entry* entry = inventory_.selectedEntry();
    return entry ? entry->element : nullptr;
}

int SceneInterface::hintCharge() const {
    return hint_.charge(Kest3::TimeMillis());
}

void SceneInterface::addHint(int percent) {
    hint_.add(percent, Kest3::TimeMillis());
}

void SceneInterface::subHint(int percent) {
    hint_.subtract(percent, Kest3::TimeMillis());
}

void SceneInterface::setHint(int percent) {
    hint_.set(percent, Kest3::TimeMillis());
}

void SceneInterface::refundHint() {
    hint_.refund(Kest3::TimeMillis());
}

void SceneInterface::setArrow(int direction, bool visible) {
    if (direction < 1 || direction > 4)
        return;
    // arrows_ is indexed by direction 1 to 4. Every arrow element whose name gives that direction
    // follows the same visibility.
    arrows_[direction] = visible;
    for (auto& e : elements_)
        if (e->kind == int(ElementKind::Arrow) && arrowDirection(e->name) == direction)
            e->set(ObjectFlag::Visible, visible);
}

// Several elements can share one animation. AnimRunning is mirrored on each of them because
// syncAnimationPause recomputes paused from that flag on every draw; without it, the next draw
// would undo this call. An unknown name does nothing; pauseAnimation and unpauseAnimation follow
// the same pattern.
void SceneInterface::resetAnimation(std::string_view name) {
    if (XImage* a = animations_.find(name)) {
        a->restart();
        a->paused = 0;
        for (auto& e : elements_)
            if (e->animation() == a)
                e->set(ObjectFlag::AnimRunning, true);
    }
}

void SceneInterface::pauseAnimation(std::string_view name) {
    if (XImage* a = animations_.find(name)) {
        a->paused = 1;
        for (auto& e : elements_)
            if (e->animation() == a)
                e->set(ObjectFlag::AnimRunning, false);
    }
}

void SceneInterface::unpauseAnimation(std::string_view name) {
    if (XImage* a = animations_.find(name)) {
        a->paused = 0;
        for (auto& e : elements_)
            if (e->animation() == a)
                e->set(ObjectFlag::AnimRunning, true);
    }
}

// Returns null for an unknown name, and otherwise a running clone at x, y that the caller owns.
// The emitter settings are copied first, so giving the clone its own emission area, w by h from
// its origin, leaves the source's emitter unchanged.
std::unique_ptr<XImage> SceneInterface::createEffect(std::string_view name, int x, int y, int w, int h) {
    XImage* source = animations_.find(name);
    if (!source)
        return nullptr;
    std::unique_ptr<XImage> effect = source->clone(float(x), float(y));
    effect->paused = 0;
    if (effect->emitter) {
        // Clones share their emitter settings; the effect's area is its own.
        effect->emitter = std::make_shared<EmitterSettings>(*effect->emitter);
        effect->emitter->hasArea = true;
        effect->emitter->ax = 0;
        effect->emitter->ay = 0;
        effect->emitter->aw = float(w);
        effect->emitter->ah = float(h);
    }
    return effect;
}

const std::u16string& SceneInterface::text(const std::string& section, const std::string& key) const {
    // Returns a reference into the global language table, not a copy.
    return GlobalLanguageTable().lookup(section, key);
}

} // namespace RUV
