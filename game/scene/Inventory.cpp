/*
 * Keeps the carried items, the item slots sorted by number, a page offset that moves one slot at a
 * time, and the selection as an entry index. A step only starts the move; shownOffset finishes it
 * over 250 ms as the frames draw.
 */
#include "game/scene/Inventory.h"

#include <algorithm>
#include <utility>

namespace RUV {

void Inventory::clear() {
    entries_.clear();
    slots_.clear();
    pageOffset_ = stepFrom_ = 0;
    stepping_ = false;
    selected_ = -1;
}

bool Inventory::add(SceneObject* element, std::u16string text, int uses) {
    if (holds(element))
        return false;
    // A use count below 1 is stored as 1, so every item can be used at least once.
    entries_.push_back(Entry{std::move(text), element, uses < 1 ? 1 : uses});
    return true;
}

bool Inventory::holds(const SceneObject* element) const {
    return std::any_of(entries_.begin(), entries_.end(), [element](const Entry& e) { return e.element == element; });
}

SceneObject* Inventory::consumeSelected() {
    if (selected_ < 0 || selected_ >= int(entries_.size()))
        return nullptr;
    Entry& entry = entries_[selected_];
    // An entry with 3 uses returns nullptr twice, and on the third call it leaves the inventory.
    if (--entry.uses > 0)
        return nullptr;
    SceneObject* gone = entry.element;
    entries_.erase(entries_.begin() + selected_);
    selected_ = -1;
    // Keep the page filled when the last page shrinks.
    pageOffset_ = std::clamp(pageOffset_, 0, std::max(0, int(entries_.size()) - slotCount()));
    return gone;
}

void Inventory::addSlot(Slot slot) {
    // Using upper_bound keeps slots that share a number in the order they were added.
    auto at = std::upper_bound(slots_.begin(), slots_.end(), slot,
                               [](const Slot& a, const Slot& b) { return a.number < b.number; });
    slots_.insert(at, slot);
}

void Inventory::slotPosition(double k, int& x, int& y) const {
    if (slots_.empty()) {
        x = y = 0;
        return;
    }
    const Slot& first = slots_.front();
    const Slot& last = slots_.back();
    const int spaces = slotCount() - 1;
    if (spaces == 0) {
        x = first.x;
        y = first.y;
        return;
    }
    // With the first slot at x 100, the last at x 500 and 5 slots, k = 2 gives x = 300. A
    // fractional k during a step places items between slots.
    x = first.x + int((last.x - first.x) * k / spaces);
    y = first.y + int((last.y - first.y) * k / spaces);
}

int Inventory::rankOfSlot(int number) const {
    for (int i = 0; i < slotCount(); ++i)
        if (slots_[i].number == number)
            return i;
    return -1;
}

bool Inventory::canStep(int direction) const {
    if (stepping_ || slots_.empty())
        return false;
    if (direction < 0)
        return pageOffset_ > 0;
    // A forward step is allowed only while entries lie beyond the last visible slot.
    return pageOffset_ + slotCount() < int(entries_.size());
}

bool Inventory::step(int direction, int64_t now) {
    if (!canStep(direction))
        return false;
    stepFrom_ = pageOffset_;
    pageOffset_ += direction < 0 ? -1 : 1;
    stepMs_ = now;
    stepping_ = true;
    return true;
}

double Inventory::shownOffset(int64_t now) {
    if (!stepping_)
        return pageOffset_;
    const int64_t e = now - stepMs_;
    if (e >= kPageStepMs) {
        stepping_ = false;
        return pageOffset_;
    }
    // For a step from 2 to 3, after 125 ms the value is 2.5.
    return stepFrom_ + (pageOffset_ - stepFrom_) * double(e) / kPageStepMs;
}

bool Inventory::selectSlot(int number) {
    const int rank = rankOfSlot(number);
    if (rank < 0)
        return false;
    // A slot shows the entry at the page offset plus its rank. An empty slot selects nothing.
    const int index = pageOffset_ + rank;
    if (index >= int(entries_.size()))
        return false;
    selected_ = index;
    return true;
}

const Inventory::Entry* Inventory::selectedEntry() const {
    return selected_ >= 0 && selected_ < int(entries_.size()) ? &entries_[selected_] : nullptr;
}

} // namespace RUV
