#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace RUV {

class SceneObject;

// The items the player carries, shown page by page in the interface's item slots.
class Inventory {
public:
    static constexpr int64_t kPageStepMs = 250;

    struct Entry {
        std::u16string text;
        SceneObject* element = nullptr;  // the item picture, owned by the interface
        int uses = 1;
    };
    struct Slot {
        int number = 0;  // the "itemarea" value
        int x = 0, y = 0, width = 0, height = 0;
    };

    void clear();
    // False when an entry already holds that element.
    bool add(SceneObject* element, std::u16string text, int uses);
    // One use of the selected item; at none left the entry leaves the inventory and its element is
    // returned (for the caller to hide), else nullptr.
    SceneObject* consumeSelected();
    bool holds(const SceneObject* element) const;

    // Slots in the order items fill them: by number. Items sit at positions spread evenly from the
    // lowest-numbered slot to the highest, so a layout with a single slot (or none numbered 1) still
    // places every item.
    void addSlot(Slot slot);
    int slotCount() const { return int(slots_.size()); }
    const std::vector<Slot>& slots() const { return slots_; }
    // Top-left of the item shown at visible position `k` (0 = first slot).
    void slotPosition(double k, int& x, int& y) const;
    // The visible position of the slot with that number, or -1.
    int rankOfSlot(int number) const;

    // Paging: the first visible entry, moved one slot at a time.
    int pageOffset() const { return pageOffset_; }
    bool canStep(int direction) const;
    // Starts a step unless one runs or there is nothing to move to.
    bool step(int direction, int64_t now);
    // Page offset including the running step's progress, for drawing.
    double shownOffset(int64_t now);

    // Selection by entry index; a slot press selects the entry it shows.
    bool selectSlot(int number);
    int selected() const { return selected_; }
    const Entry* selectedEntry() const;
    void deselect() { selected_ = -1; }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    int pageOffset_ = 0;
    int stepFrom_ = 0;
    int64_t stepMs_ = 0;
    bool stepping_ = false;
    int selected_ = -1;
};

} // namespace RUV
