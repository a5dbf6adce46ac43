/*
 * Runs a drag-and-drop board over one vector of pictures. load splits the `object` and `inventory`
 * layers into two index lists that point into pictures_. update turns left-button edges into
 * pick-up, drag and drop. draw paints every slot first and then the objects over them. Each
 * position starts at the layer's placement and changes only while it is being dragged.
 */
#include "gui/Sub_Inventory.h"

#include <algorithm>
#include <cmath>

#include "gui/PointerState.h"

std::unique_ptr<Super_Control::Sub_Controll> Sub_Inventory::newInstance() const {
    return std::make_unique<Sub_Inventory>();
}

void Sub_Inventory::load(const ControlLayers& layers, const ParamList&) {
    // load resets the drag state here, but it appends to pictures_, objects_ and slots_ rather
    // than clearing them.
    snapOffsetX_ = snapOffsetY_ = 0;
    selected_ = -1;
    snapDistance_ = 10;
    for (const ControlLayer& layer : layers) {
        const bool object = layer.own.has("object");
        if (!object && !layer.own.has("inventory")) continue;
        (object ? objects_ : slots_).push_back(int(pictures_.size()));
        Placed placed{pictureFrom(&layer), 0, 0};
        placed.x = float(placed.picture.x);
        placed.y = float(placed.picture.y);
        pictures_.push_back(std::move(placed));
    }

    // Without an area the board never snaps.
    const ControlPicture area = findPicture(layers, "area");
    // The snap distance is a quarter of the area's width, so an area 40 wide snaps within 10
    // pixels.
    snapDistance_ = float(area.width) * 0.25f;
    if (!area.found) return;
    // The area drawn over a slot shows where on a slot an object comes to rest.
    const float centreX = float(area.x + area.width / 2), centreY = float(area.y + area.height / 2);
    // If several slots contain the area's centre, the offset from the last one is kept.
    for (int slot : slots_) {
        const ControlPicture& picture = pictures_[std::size_t(slot)].picture;
        if (picture.contains(centreX, centreY)) {
            snapOffsetX_ = float(area.x - picture.x);
            snapOffsetY_ = float(area.y - picture.y);
        }
    }
}

bool Sub_Inventory::contains(const Placed& placed, float px, float py) const {
    // The bounds are strict, so a point exactly on an edge counts as outside.
    return placed.x < px && px < placed.x + float(placed.picture.width) && placed.y < py &&
           py < placed.y + float(placed.picture.height);
}

void Sub_Inventory::update() {
    const PointerState& mouse = pointer();
    // Only bit 1 of the button mask, the left button, drives the board.
    const bool leftNow = mouse.now.button & 1, leftBefore = mouse.before.button & 1;
    if (leftNow && !leftBefore) pickUp(mouse.now.x, mouse.now.y);
    // Release only ends the drag. The object stays where the last drag put it, snapped or not.
    if (!leftNow && leftBefore) selected_ = -1;
    if (leftNow && leftBefore && selected_ >= 0) drag(mouse.now.x, mouse.now.y);
}

void Sub_Inventory::pickUp(float px, float py) {
    // The scan runs from the end of objects_, so the object picked is the top-most one drawn under
    // the pointer.
    for (int i = int(objects_.size()) - 1; i >= 0; --i) {
        Placed& placed = pictures_[std::size_t(objects_[std::size_t(i)])];
        if (!contains(placed, px, py)) continue;
        // The grab offset keeps the point that was clicked under the pointer, so the object does
        // not jump to the cursor.
        grabX_ = px - placed.x;
        grabY_ = py - placed.y;
        // The picked object goes to the end so it is drawn over every other one.
        std::rotate(objects_.begin() + i, objects_.begin() + i + 1, objects_.end());
        // After the rotate, the picked object's position in objects_ is the last one.
        selected_ = int(objects_.size()) - 1;
        return;
    }
}

void Sub_Inventory::drag(float px, float py) {
    Placed& placed = pictures_[std::size_t(objects_[std::size_t(selected_)])];
    placed.x = px - grabX_;
    placed.y = py - grabY_;
    const float objectX = placed.x, objectY = placed.y;
    for (int slot : slots_) {
        const Placed& target = pictures_[std::size_t(slot)];
        // Every slot is tested, and where catch zones overlap the last matching slot wins. For
        // example, with a slot at 100, a snap offset of 5 and a distance of 10, an object at 112
        // is 7 away and lands at 105.
        if (std::fabs(objectX - target.x - snapOffsetX_) < snapDistance_ &&
            std::fabs(objectY - target.y - snapOffsetY_) < snapDistance_) {
            placed.x = target.x + snapOffsetX_;
            placed.y = target.y + snapOffsetY_;
        }
    }
}

void Sub_Inventory::draw() {
    for (int slot : slots_) {
        const Placed& placed = pictures_[std::size_t(slot)];
        placed.picture.draw(int(placed.x), int(placed.y), &control());
    }
    for (int object : objects_) {
        const Placed& placed = pictures_[std::size_t(object)];
        placed.picture.draw(int(placed.x), int(placed.y), &control());
    }
}

void Sub_Inventory::acquire() {
    for (Placed& placed : pictures_) placed.picture.acquire();
}

void Sub_Inventory::release() {
    for (Placed& placed : pictures_) placed.picture.release();
}
